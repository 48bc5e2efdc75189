/*
 * Builds the pause menu's view tree anew on each call of body() and turns its controls into calls
 * on the navigator and the settings store. What has to outlast one call, the quit confirmation
 * flag and the standing last shown, lives in a State block behind a shared pointer, so const
 * methods can change it. The flag changes through setConfirmQuit(), which then asks the navigator
 * to refresh; body() adds the dialog layer while the flag is up. The quit callbacks hold the raw
 * overlay pointer and others hold references to the services, so both must outlive the views built
 * here.
 */
#include "ui/screens/PauseOverlay.h"

#include "platform/ui/Controls.h"
#include "scene/hud/HUDNode.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/kit/Icon.h"
#include "ui/screens/ScreenKit.h"

namespace qv::screens {

using namespace view;

PauseOverlay::PauseOverlay(ScreenServices services) : s_(services), state_(std::make_shared<State>()) {}

PauseOverlay::~PauseOverlay() = default;

// Room ids count from 0: id 3 prints as ROOM 4. The class name is upper-cased here, while the
// mode's title goes in as it comes.
std::string PauseOverlay::statusLine(const RunStanding& standing) {
    const std::string dot = " \u00b7 ";
    return standing.mode.title() + dot + upperCased(kit::classDisplayName(standing.playerClass)) + dot + "ROOM " +
           std::to_string(standing.roomId + 1) + dot + HUDNode::formatTime(standing.elapsed);
}

// The flag is set before the refresh, so a rebuild started by that call already sees the new
// value.
void PauseOverlay::setConfirmQuit(bool up) const {
    state_->confirmQuit = up;
    s_.navigator.refresh();
}

// `set` points to the store's setter for one channel, which lets a single builder serve both rows.
// The setter runs as the slider moves, but save() waits for the end of the drag, so a long drag
// does not save at each step.
AnyView PauseOverlay::volumeRow(const char* systemImage, const char* label, const char* identifier, double value,
                                void (SettingsStore::*set)(double)) const {
    const Color ink = paletteColor(Palette::cyanColor);
    // A name without an icon leaves the 20 by 20 frame empty, so the labels and sliders of the two
    // rows still line up.
    const std::optional<kit::Icon> icon = kit::iconNamed(systemImage);
    AnyView symbol = paintOf(
                         [](Canvas& c, Rect r, const std::optional<kit::Icon>& shown, Color colour) {
                             if (shown) kit::drawIcon(c, *shown, {r.midX(), r.midY()}, 15, colour);
                         },
                         icon, ink)
                         .frame(20, 20);
    // The callbacks run after this function has returned. Capturing this reference binds them to
    // the store itself, not to the local name.
    SettingsStore& settings = s_.settings;
    return hstack({symbol,
                   text(label, textStyle(FontFace::bold, 11, paletteColor(Palette::textDimColor)))
                       .frame({.width = 44, .alignment = Alignment::leading()}),
                   slider({.value = value,
                           .onChange = [&settings, set](double v) { (settings.*set)(v); },
                           .onEditingEnd = [&settings] { settings.save(); },
                           .tint = ink})
                       .id(identifier)
                       .label(label)},
                  10);
}

AnyView PauseOverlay::quitDialog() const {
    ScreenNavigator& nav = s_.navigator;
    const PauseOverlay* self = this;
    return confirmationDialog({.title = "Quit this run?",
                               .message = "The run ends here.",
                               .buttons = {{.title = "Quit Run",
                                            .kind = DialogButton::Kind::destructive,
                                            .action =
                                                [self, &nav] {
                                                    // The flag goes down before the run is abandoned, so
                                                    // a screen rebuilt during that call does not show
                                                    // the dialog again.
                                                    self->setConfirmQuit(false);
                                                    nav.abandonRun();
                                                },
                                            .identifier = "quitRunConfirm"},
                                           {.title = "Keep Playing",
                                            .kind = DialogButton::Kind::cancel,
                                            .action = [self] { self->setConfirmQuit(false); },
                                            .identifier = "keepPlaying"}},
                               .identifier = kQuitDialog});
}

AnyView PauseOverlay::body(bool live) const {
    ScreenNavigator& nav = s_.navigator;
    // A call with `live` false leaves the remembered standing alone. If no live call came before
    // it, there is no standing and the status text is empty, though its view keeps its place in
    // the column.
    if (live) state_->shownStanding = nav.runStanding();
    const std::optional<RunStanding> standing = state_->shownStanding;
    const PauseOverlay* self = this;

    AnyView title = text("PAUSED", textStyle(FontFace::heavy, 40, paletteColor(Palette::cyanColor), 4))
                        .shadow(paletteColor(Palette::cyanColor), 12);
    TextSpec statusStyle = textStyle(FontFace::bold, 12, paletteColor(Palette::textDimColor), 1);
    statusStyle.alignment = TextAlign::center;
    AnyView status = text(standing ? statusLine(*standing) : std::string(), statusStyle).id("pauseStatus");

    AnyView resume = neonButton(kit::iconLabel("RESUME", "play.fill"), {Palette::cyanColor, true, 50}, [&nav] { nav.resume(); })
                         .keyboardShortcut(Shortcut::cancelAction)
                         .id("pauseResume");
    AnyView restart = neonButton(kit::iconLabel("RESTART", "arrow.counterclockwise"), {Palette::goldColor, false, 50},
                                 [&nav] { nav.restartRun(); })
                          .id("pauseRestart");

    const SettingsStore& settings = s_.settings;
    AnyView volumes = neonPanel(vstack({volumeRow("music.note", "MUSIC", "pauseMusicVolume", settings.musicVolume(),
                                                  &SettingsStore::dragMusicVolume),
                                        volumeRow("speaker.wave.2.fill", "SFX", "pauseSfxVolume", settings.sfxVolume(),
                                                  &SettingsStore::dragSfxVolume)},
                                       8)
                                    .padding(12),
                                Palette::violetColor, 18);

    // This button just opens the confirmation; the run is abandoned from the dialog's own button.
    AnyView quit = neonButton(kit::iconLabel("QUIT RUN", "xmark"), {Palette::redColor, false, 44},
                              [self] { self->setConfirmQuit(true); })
                       .id("pauseQuit");

    TextSpec helpStyle = textStyle(FontFace::medium, 11, paletteColor(Palette::textDimColor));
    helpStyle.alignment = TextAlign::center;
    AnyView help = text(kHelp, helpStyle).fixedSize(false, true);

    AnyView column = vstack({title, status, hstack({resume, restart}, 12), volumes, quit, help}, 14)
                         .frame({.maxWidth = kMaxWidth})
                         .padding(24);
    // Later layers lie over earlier ones: the dimming backdrop, then the menu, then the dialog,
    // which has to come last to cover the menu.
    std::vector<AnyView> layers{colorFill(paletteColor(Palette::backgroundColor, kBackdropOpacity)), column};
    if (state_->confirmQuit) layers.push_back(quitDialog());
    return zstack(std::move(layers));
}

}  // namespace qv::screens
