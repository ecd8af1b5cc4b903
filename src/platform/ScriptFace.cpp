#include "platform/ScriptFace.h"

#include <QStringList>

namespace sarovend {

QFont rightToLeftFont(QFont font) {
    static const QString kArabicScriptFace = QStringLiteral("Amiri");
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    if (families.value(0) == kArabicScriptFace) return font;
    families.removeAll(kArabicScriptFace);
    families.prepend(kArabicScriptFace);
    font.setFamilies(families);
    return font;
}

}  // namespace sarovend
