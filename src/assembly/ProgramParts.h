#pragma once
// The main window's collaborators, built for one window and wired to it in one place.

#include <QString>

#include <memory>

namespace sarovend {

class AudioChannel;
class Dialogs;
class RangeSliders;
class SuraOpener;
class SuraViews;
class frmMain;

struct ProgramServices {
    QString dataFolder;
    AudioChannel* audio = nullptr;
    Dialogs* dialogs = nullptr;
};

class ProgramParts {
public:
    ProgramParts(frmMain& window, const ProgramServices& services);
    ~ProgramParts();

    SuraViews& views() { return *views_; }
    SuraOpener& opening() { return *opening_; }

private:
    std::unique_ptr<SuraViews> views_;
    std::unique_ptr<SuraOpener> opening_;
    std::unique_ptr<RangeSliders> rangeSliders_;
};

}  // namespace sarovend
