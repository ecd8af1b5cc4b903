/*
 * Implements the store's case-insensitive names: each lookup scans every key, because the map
 * itself orders and matches keys by their exact case.
 */
#include "controls/ControlProperties.h"

namespace sarovend {

namespace {
QVariantMap::const_iterator findName(const QVariantMap& values, const QString& name) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it;
    }
    return values.cend();
}
}  // namespace

QVariant ControlProperties::readProperty(const QString& name, const QVariant& defaultValue) const {
    const auto it = findName(values_, name);
    return it == values_.cend() ? defaultValue : it.value();
}

void ControlProperties::writeProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    // A key that matches without regard to case is erased first, so writing Caption over caption
    // leaves one entry, under the new spelling.
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            values_.erase(it);
            break;
        }
    }
    // With a valid default, a value equal to it stays removed; with no default, every value is
    // stored.
    if (defaultValue.isValid() && value == defaultValue) return;
    values_.insert(name, value);
}

bool ControlProperties::contains(const QString& name) const { return findName(values_, name) != values_.cend(); }

}  // namespace sarovend
