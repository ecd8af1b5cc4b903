#pragma once
// The property store of a form: named values a control reads when it is loaded and writes
// when it is saved. Names are matched without regard to letter case.

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace sarovend {

class ControlProperties {
public:
    ControlProperties() = default;
    explicit ControlProperties(QVariantMap values) : values_(std::move(values)) {}

    // The value stored under the name, or defaultValue when there is none.
    QVariant readProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores the value; a value equal to its default is left out.
    void writeProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    bool contains(const QString& name) const;
    const QVariantMap& values() const { return values_; }

private:
    QVariantMap values_;
};

}  // namespace sarovend
