#pragma once
// Dialogs that answer at once and remember what they were asked.

#include "controls/ControlDialogs.h"

#include <QStringList>

struct FakeDialogs : sarovend::ControlDialogs {
    ColorAnswer colorAnswer;
    QColor askedColor;
    QStringList messages, titles;

    ColorAnswer chooseColor(QWidget*, const QColor& initial) override {
        askedColor = initial;
        return colorAnswer;
    }
    void showMessage(QWidget*, const QString& text, const QString& title) override {
        messages << text;
        titles << title;
    }
};
