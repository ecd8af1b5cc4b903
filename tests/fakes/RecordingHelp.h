#pragma once
// A help service that only records the requests it gets, one line each:
// "contents FILE" and "macro FILE MACRO".

#include "platform/HelpService.h"

#include <QStringList>

namespace sarovend {

class RecordingHelp final : public HelpService {
public:
    void showContents(const QString& helpFile) override { requests << QStringLiteral("contents ") + helpFile; }
    void runMacro(const QString& helpFile, const QString& macro) override {
        requests << QStringLiteral("macro ") + helpFile + u' ' + macro;
    }
    QStringList requests;
};

}  // namespace sarovend
