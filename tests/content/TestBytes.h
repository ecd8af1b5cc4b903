/*
 * Builds byte fixtures from text, from hex with spaces ignored, and as QByteArray for QCOMPARE
 * output. It also registers ByteVector as a metatype so data-driven rows can carry it.
 */
#pragma once
// Small helpers for building byte fixtures in tests.

#include "content/Bytes.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <string_view>

inline sarovend::ByteVector bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline sarovend::ByteVector hexBytes(const char* hex) {
    const QByteArray raw = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    return {raw.begin(), raw.end()};
}

inline QByteArray toQt(const sarovend::ByteVector& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Q_DECLARE_METATYPE(sarovend::ByteVector)
