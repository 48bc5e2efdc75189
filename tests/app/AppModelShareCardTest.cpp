#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AppModelFixture.h"
#include "ShareCardGate.h"

namespace qv {
namespace {

using Screen = AppModel::Screen;

// A picture as wide as the run's kills, so every run's card differs; its "PNG" names the width.
Bitmap pictureOf(const RunResult& r) {
    const int width = int(r.score.kills);
    return Bitmap(width, 1, 4 * width, std::vector<std::uint8_t>(std::size_t(4 * width), 0xff));
}
std::vector<std::uint8_t> bytesOf(const Bitmap& picture) { return {0x89, 'P', std::uint8_t(picture.width())}; }

// The card drawn and its PNG made on a real worker whose encoder the test holds and lets go
// by hand.
class AppModelShareCardTest : public ::testing::Test, public AppModelFixture {
protected:
    void SetUp() override {
        worker = &pool;
        drawCard = [this](const RunResult& r, bool) {
            drawnOn = std::this_thread::get_id();
            return std::optional<ShareImage>(ShareImage(pictureOf(r), r.shareText()));
        };
        encodeCard = [this](const Bitmap& picture) {
            encoding.release();
            gate.wait();
            ++encodes;
            return std::optional<std::vector<std::uint8_t>>(bytesOf(picture));
        };
    }
    void finish(const RunResult& r) {
        model->startRun(r.mode, PlayerClass::knight, TrailStyle::none);
        model->finishRun(r);
    }
    // The worker's jobs done and their results handed back to the main thread.
    void settle() {
        pool.waitIdle();
        queue.drain();
    }

    BackgroundWorker pool{1};
    ShareCardGate gate;
    // Let go by the encoder: the picture has been drawn and handed to the main thread.
    ShareCardGate encoding;
    std::atomic<int> encodes = 0;
    std::thread::id drawnOn;
};

TEST_F(AppModelShareCardTest, TheResultsShowAtOnceAndThePictureBeforeThePngIsMade) {
    make();
    int announced = 0;
    auto watch = model->changes().observe([&] { ++announced; });
    const RunResult r = result(RunMode::practice(), 7);
    finish(r);
    // The results are published at once, the card being drawn on the worker meanwhile.
    EXPECT_EQ(model->screen(), Screen::results);

    encoding.wait();
    queue.drain();
    // The picture, while the encoder is still held.
    ASSERT_TRUE(model->shareImage().has_value());
    EXPECT_NE(drawnOn, std::this_thread::get_id()) << "the card is drawn off the main thread";
    EXPECT_TRUE(model->shareImage()->image().samePixels(pictureOf(r)));
    EXPECT_EQ(model->shareImage()->caption(), r.shareText());
    EXPECT_FALSE(model->shareImage()->hasPng());
    EXPECT_EQ(encodes, 0);

    const int before = announced;
    gate.release();
    settle();
    ASSERT_TRUE(model->shareImage().has_value());
    EXPECT_EQ(model->shareImage()->pngData(), bytesOf(pictureOf(r)));
    EXPECT_TRUE(model->shareImage()->image().samePixels(pictureOf(r)));
    EXPECT_GT(announced, before) << "the observers hear that the PNG is there";
}

TEST_F(AppModelShareCardTest, APictureComingBackAfterTheWholeCardChangesNothing) {
    make();
    const RunResult r = result(RunMode::practice(), 6);
    finish(r);
    encoding.wait();
    // SHARE pressed before the picture's task has come back to the main thread.
    gate.release();
    const ShareImage* card = model->awaitShareImage();
    ASSERT_NE(card, nullptr);
    settle();
    ASSERT_TRUE(model->shareImage().has_value());
    EXPECT_TRUE(model->shareImage()->hasPng()) << "the late picture does not replace the whole card";
    EXPECT_EQ(model->shareImage()->pngData(), bytesOf(pictureOf(r)));
}

TEST_F(AppModelShareCardTest, TheBytesAreThoseMadeWithoutAWorker) {
    gate.release();
    const RunResult r = result(RunMode::practice(), 12);
    make();
    finish(r);
    settle();
    ASSERT_TRUE(model->shareImage() && model->shareImage()->hasPng());
    const ShareImage offThread = *model->shareImage();

    worker = nullptr;
    make();
    finish(r);
    ASSERT_TRUE(model->shareImage() && model->shareImage()->hasPng()) << "made at once without a worker";
    EXPECT_EQ(model->shareImage()->pngData(), offThread.pngData());
    EXPECT_EQ(model->shareImage()->caption(), offThread.caption());
}

TEST_F(AppModelShareCardTest, AnEarlierRunsPngNeverReplacesALaterRunsCard) {
    make();
    const RunResult first = result(RunMode::practice(), 3);
    const RunResult second = result(RunMode::practice(), 9);
    finish(first);
    finish(second);  // the first card's PNG is still being made
    gate.release();
    settle();
    EXPECT_EQ(encodes, 2);
    ASSERT_TRUE(model->shareImage().has_value());
    EXPECT_EQ(model->shareImage()->pngData(), bytesOf(pictureOf(second)));
    EXPECT_TRUE(model->shareImage()->image().samePixels(pictureOf(second)));

    // A run started while the PNG is made has no card at all when it comes back.
    finish(first);
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    settle();
    EXPECT_FALSE(model->shareImage().has_value());
}

TEST_F(AppModelShareCardTest, WaitingForTheCardGivesTheWorkersBytes) {
    make();
    const RunResult r = result(RunMode::practice(), 5);
    finish(r);
    // SHARE pressed before the worker's task has come back to the main thread.
    gate.release();
    const ShareImage* card = model->awaitShareImage();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->pngData(), bytesOf(pictureOf(r)));
    settle();  // the worker's late task changes nothing
    EXPECT_EQ(model->shareImage()->pngData(), bytesOf(pictureOf(r)));
    EXPECT_EQ(encodes, 1);
}

TEST_F(AppModelShareCardTest, ACardWhosePngCannotBeMadeIsNotOffered) {
    encodeCard = [](const Bitmap&) { return std::optional<std::vector<std::uint8_t>>(); };
    make();
    finish(result(RunMode::practice(), 4));
    settle();
    EXPECT_FALSE(model->shareImage().has_value());
    EXPECT_EQ(model->awaitShareImage(), nullptr);
}

}  // namespace
}  // namespace qv
