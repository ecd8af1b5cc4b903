#include "assembly/ProgramParts.h"

#include "core/SuraOpener.h"
#include "core/frmMain.h"
#include "engine/RangeSliders.h"
#include "views/SuraViews.h"

#include <QCoreApplication>

namespace sarovend {

ProgramParts::ProgramParts(frmMain& w, const ProgramServices& services) {
    ViewControls v;
    v.state = &w.state();
    v.cmbSura = w.cmbSura;
    v.currentVerseSlider = w.Slider1[2];
    v.arabicPanel = w.Picture1[1];
    v.Picture2 = w.Picture2;
    v.AnimatedGifCtl1 = w.AnimatedGifCtl1;
    v.AnimatedGifCtl2 = w.AnimatedGifCtl2;
    v.AnimatedGifCtl3 = w.AnimatedGifCtl3;
    v.txtNotInstalled = w.txtNotInstalled;
    v.picWord = w.picWord;
    v.panes = {TranslationPane{w.txtPickthal, w.ScrollPickthalUp, w.ScrollPickthalDown, w.Label4[0]},
               TranslationPane{w.txtYusuf, w.ScrollYusufUp, w.ScrollYusufDown, w.Label4[1]},
               TranslationPane{w.txtShakir, w.ScrollShakirUp, w.ScrollShakirDown, w.Label4[2]}};
    v.txtTest = w.txtTest;
    v.activeColorLabel = w.Label1[1];
    v.tooltip = &w.objTooltip;
    v.dataFolder = services.dataFolder;
    v.dialogs = services.dialogs;
    v.dialogParent = &w;
    views_ = std::make_unique<SuraViews>(v);

    OpeningControls o;
    o.state = &w.state();
    o.cmbSura = w.cmbSura;
    o.Slider1 = w.Slider1;
    o.UserControl11 = w.UserControl11;
    o.picWord = w.picWord;
    o.AnimatedGifCtl2 = w.AnimatedGifCtl2;
    o.AnimatedGifCtl3 = w.AnimatedGifCtl3;
    o.wordHint = w.Label1[5];
    o.shadeTitle = w.Label1[0];
    o.isShadeMode = [&w] { return w.isShadeMode(); };
    o.views = views_.get();
    o.audio = services.audio;
    o.dialogs = services.dialogs;
    o.dialogParent = &w;
    o.dataFolder = services.dataFolder;
    o.letEventsRun = [] { QCoreApplication::processEvents(); };
    opening_ = std::make_unique<SuraOpener>(std::move(o));

    rangeSliders_ = std::make_unique<RangeSliders>(w.state(), w.Slider1, w.cmbSura, *views_);

    frmMainParts parts;
    parts.opening = opening_.get();
    parts.views = views_.get();
    w.wire(parts);
}

ProgramParts::~ProgramParts() = default;

}  // namespace sarovend
