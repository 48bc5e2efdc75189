/*
 * Builds the settings screen from the current contents of the settings store. The body asks for
 * the available size and passes it to the layout, which reads the store, makes four panels in two
 * columns and puts them in a scroll view under the header. Changes travel the other way through
 * callbacks that call a setter on the store, chosen by a member pointer. Those callbacks hold
 * references to the store and navigator, which must therefore outlive the views.
 */
#include "ui/screens/SettingsScreen.h"

#include <cmath>

#include "platform/ui/Controls.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {

using namespace view;

namespace {

// Every settings panel: its title in the panel colour over its content, full column width.
AnyView settingsPanel(const char* title, DisplayColor color, std::vector<AnyView> content) {
    // The title goes in first, then the content is moved in behind it; `content` was taken by
    // value, so the caller's views are not disturbed. The 14-point padding is applied before
    // neonPanel wraps the stack and so lies inside the painted panel.
    std::vector<AnyView> rows;
    rows.push_back(text(title, textStyle(FontFace::bold, 12, paletteColor(color), 1.5)));
    for (AnyView& v : content) rows.push_back(std::move(v));
    return neonPanel(vstack(std::move(rows), 10, HAlign::leading)
                         .padding(14)
                         .frame({.maxWidth = kInfinity, .alignment = Alignment::leading()}),
                     color, 16);
}

AnyView controlLabel(kit::Icon icon, const char* label) {
    return symbolLabel(icon, label, textStyle(FontFace::medium, 13, paletteColor(Palette::textColor)));
}

}  // namespace

// 0.804 becomes "80%" and 0.125, which is 12.5 percent, becomes "13%". The value is not clamped,
// so 1.2 would read "120%".
std::string SettingsScreen::percentText(double value) {
    return std::to_string(std::lround(value * 100)) + "%";
}

// A short version of "2.3" without a build gives "2.3 (1)".
std::string SettingsScreen::versionText(const std::optional<std::string>& shortVersion,
                                        const std::optional<std::string>& build) {
    return shortVersion.value_or("1.0.0") + " (" + build.value_or("1") + ")";
}

// Both macros have to be defined, as strings, to be used; with just one of them the line falls
// back to both defaults.
std::string SettingsScreen::versionText() {
#if defined(QV_VERSION_SHORT) && defined(QV_VERSION_BUILD)
    return versionText(std::string(QV_VERSION_SHORT), std::string(QV_VERSION_BUILD));
#else
    return versionText(std::nullopt, std::nullopt);
#endif
}

// The percent text and the bar are built from the same `value`, so they agree whenever the view is
// built. The text's identifier is derived from the slider's: "musicVolume" gives
// "musicVolumePercent".
AnyView SettingsScreen::sliderGroup(kit::Icon icon, const char* label, const char* identifier, double value,
                                    void (SettingsStore::*set)(double)) const {
    // The services are held as references, so this const method can still hand out a store that
    // may be changed. Taking them into locals lets the callbacks capture the store and navigator
    // themselves and not the screen.
    SettingsStore& settings = s_.settings;
    ScreenNavigator& nav = s_.navigator;
    AnyView row = hstack({controlLabel(icon, label), spacer(8),
                          text(percentText(value), monoStyle(12, paletteColor(Palette::textDimColor)))
                              .id(std::string(identifier) + "Percent")});
    // Movement only passes the new value to the store. The explicit save and the tap sound wait
    // for the end of the edit, so one drag gives one sound, played at the volume just chosen if
    // effects were what changed.
    AnyView bar = slider({.value = value,
                          .onChange = [&settings, set](double v) { (settings.*set)(v); },
                          .onEditingEnd =
                              [&nav, &settings] {
                                  settings.save();
                                  nav.playSound(SFX::uiTap);
                              },
                          .tint = paletteColor(Palette::cyanColor)})
                      .id(identifier)
                      .label(label);
    return vstack({row, bar}, 4, HAlign::leading);
}

// A switch changes in a single step, so there is no end of editing to handle: the setter is the
// one call made.
AnyView SettingsScreen::toggleRow(kit::Icon icon, const char* label, const char* identifier, bool isOn,
                                  void (SettingsStore::*set)(bool)) const {
    SettingsStore& settings = s_.settings;
    return toggle({.isOn = isOn,
                   .onChange = [&settings, set](bool on) { (settings.*set)(on); },
                   .label = controlLabel(icon, label),
                   .tint = paletteColor(Palette::magentaColor)})
        .id(identifier)
        .label(label);
}

AnyView SettingsScreen::layout(view::Size available) const {
    const SettingsStore& st = s_.settings;
    AnyView audio = settingsPanel("AUDIO", Palette::cyanColor,
                                  {sliderGroup(kit::Icon::musicNote, "Music", "musicVolume", st.musicVolume(), &SettingsStore::dragMusicVolume),
                                   sliderGroup(kit::Icon::speakerWave, "Sound effects", "sfxVolume", st.sfxVolume(), &SettingsStore::dragSfxVolume)});
    AnyView gameplay = settingsPanel(
        "GAMEPLAY", Palette::magentaColor,
        {toggleRow(kit::Icon::shakeWaves, "Screen shake", "screenShakeToggle", st.screenShake(), &SettingsStore::setScreenShake),
         toggleRow(kit::Icon::number, "Damage numbers", "damageNumbersToggle", st.damageNumbers(), &SettingsStore::setDamageNumbers)});
    TextSpec statusStyle = textStyle(FontFace::medium, 12.5, paletteColor(Palette::textColor, 0.85));
    // The status can be of any length. Its width stays flexible while its height is fixed to what
    // the text needs, so it wraps in full instead of being cut off.
    AnyView service = settingsPanel(
        "ONLINE LEADERBOARDS", Palette::limeColor,
        {text(s_.gameCenter.status(), statusStyle)
             .fixedSize(false, true)
             .frame({.maxWidth = kInfinity, .alignment = Alignment::leading()})
             .id("leaderboardStatus")})
                          .id("onlinePanel");
    AnyView about = settingsPanel(
        "ABOUT", Palette::violetColor,
        {vstack({text("Quorvale " + versionText(), textStyle(FontFace::bold, 13, paletteColor(Palette::textColor))),
                 text(kCredits, textStyle(FontFace::medium, 11.5, paletteColor(Palette::textDimColor))).fixedSize(false, true)},
                4, HAlign::leading)
             .frame({.maxWidth = kInfinity, .alignment = Alignment::leading()})});
    AnyView columns = hstack({vstack({audio, gameplay}, 14).frame({.maxWidth = kInfinity}),
                              vstack({service, about}, 14).frame({.maxWidth = kInfinity})},
                             14, VAlign::top)
                          .padding(EdgeInsets{0, 0, 12, 0});
    ScreenNavigator& nav = s_.navigator;
    // The outset at the top equals the column's own gap, 16 points or 10 when compact, and not the
    // 24 used elsewhere. Scrolled panels may thus show in the gap but are clipped before they
    // reach the header.
    return menuColumn({screenHeader("SETTINGS", Palette::cyanColor, [&nav] { nav.backToTitle(); }),
                       // The panels' glows may spill into the gap above and past the sides.
                       scrollView(columns, {.clipOutset = {ColumnFrame::forSize(available).spacing, kGlowReach, kGlowReach,
                                                           kGlowReach}})
                           .id("settingsScroll")},
                      kMaxWidth, available);
}

// The size is known only during layout, so the content is built inside the reader. The callback
// captures `this`: the screen must stay alive, and at the same address, for as long as the view
// can be laid out.
AnyView SettingsScreen::body() const {
    return geometryReader([this](view::Size available) { return layout(available); });
}

}  // namespace qv::screens
