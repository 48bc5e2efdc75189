#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "PictureCompare.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/TextLayout.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/ui/FirstUpdateJob.h"
#include "platform/ui/UiHost.h"

namespace qv::view {
namespace {

// A first screen as the game's title has it: texts in every face, shadowed and gradient
// pictures, a backdrop with pictures of its own, all of it read from a model the worker shares.
struct FirstScreenModel {
    std::string best = "12,480";
};

AnyView firstScreenBody(const FirstScreenModel& model) {
    std::vector<AnyView> rows;
    for (int face = 0; face < 6; ++face) {
        rows.push_back(text("QUORVALE " + model.best, {.style = {.font = {FontFace(face), 14.0 + 4 * face}, .kerning = 1}}));
    }
    rows.push_back(paintOf(
                       [](Canvas& c, Rect r) {
                           c.setFillColor(Color{0.9, 0.2, 0.6, 1});
                           c.fillEllipse(r.insetBy(4, 4));
                       })
                       .frame(60, 60)
                       .shadow(Color{1, 0, 1, 0.8}, 9));
    return vstack(std::move(rows), 6);
}

AnyView firstScreenBackdrop() {
    return timeline(1.0 / 30, true, [](double) {
        return zstack({colorFill(Color{0.05, 0, 0.1, 1}),
                       paintOf({.inside = true},
                               [](Canvas& c, Rect r) {
                                   c.setFillColor(Color{0, 1, 1, 1});
                                   c.fillEllipse(r);
                               })
                           .frame(12, 12)
                           .offset({40, 30})
                           .ownLayer()},
                      Alignment::topLeading());
    });
}

std::unique_ptr<UiHost> firstScreen(const FirstScreenModel& model, UiHost::Options options = {}) {
    options.windowPoints = {480, 360};
    options.clock = [] { return 50.0; };
    auto ui = std::make_unique<UiHost>(std::move(options));
    ui->setBackground(firstScreenBackdrop);
    ui->setScreen("title", [&model] { return firstScreenBody(model); }, false);
    return ui;
}

// What the main thread does meanwhile as the window is made and its first frames drawn: text
// of its own laid out (its own Pango font map, the process's font configuration) and pictures
// painted.
void windowThreadWork() {
    for (int face = 0; face < 6; ++face) EXPECT_FALSE(layoutText("RUN 0123", {.font = {FontFace(face), 20}}).empty());
    std::optional<Canvas> canvas = Canvas::create(64, 64);
    ASSERT_TRUE(canvas);
    canvas->setFillColor(Color{1, 1, 1, 1});
    canvas->fillEllipse({0, 0, 64, 64});
}

TEST(FirstUpdateJob, TheScreenUpdatedOnTheWorkerBesideTheMainThreadsWorkIsTheScreenUpdatedAtHome) {
    const FirstScreenModel model;
    BackgroundWorker worker(2);
    // Two at once: the workers' texts and pictures beside each other as well as beside the
    // main thread's.
    FirstUpdateJob job(worker, firstScreen(model));
    FirstUpdateJob other(worker, firstScreen(model));
    windowThreadWork();
    std::unique_ptr<UiHost> ui = job.take();
    std::unique_ptr<UiHost> second = other.take();
    ASSERT_TRUE(ui && second);
    // The worker did the work: the first update at home paints nothing.
    const std::uint64_t paints = ui->redrawCount();
    EXPECT_GT(paints, 0u);
    ui->update();
    EXPECT_EQ(ui->redrawCount(), paints);

    UiHost& home = *firstScreen(model).release();
    const std::unique_ptr<UiHost> owned(&home);
    home.update();
    EXPECT_EQ(testing::pixelsDiffering(ui->composite(), home.composite(), 0), 0);
    EXPECT_EQ(testing::pixelsDiffering(second->composite(), home.composite(), 0), 0);
    EXPECT_EQ(ui->treeJson(), home.treeJson());
    // The window's first frame: the screen drawn whole.
    const Bitmap picture = job.takePicture();
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(testing::pixelsDiffering(picture, home.drawnWhole()), 0) << testing::firstDifference(picture, home.drawnWhole());
}

TEST(FirstUpdateJob, TheElementTreeIsWrittenByTheFirstUpdateAfterTheHostIsTakenBack) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qv-first-update-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(path);
    const FirstScreenModel model;
    BackgroundWorker worker(1);
    FirstUpdateJob job(worker, firstScreen(model, {.treeDumpPath = path.string()}));
    std::unique_ptr<UiHost> ui = job.take();
    EXPECT_FALSE(std::filesystem::exists(path));
    ui->update();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(ui->treeDumpError());
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace qv::view
