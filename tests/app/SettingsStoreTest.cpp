/*
 * Checks how SettingsStore loads seven settings from a KeyValueStore, corrects bad values, tells
 * observers and writes changes back. The first tests use an in-memory store whose write count
 * shows whether a save took place. A fixture with an AudioManager then follows volumes and the
 * haptics switch from the settings to their outlets, at loading and after changes. The last tests
 * keep the settings in a JSON file that is saved on a StoreWriter's thread, so they flush the
 * settings or let them go out of scope before they read what was saved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/AppPaths.h"
#include "app/SettingsStore.h"
#include "audio/AudioManager.h"
#include "platform/storage/JsonFileKeyValueStore.h"
#include "platform/storage/TempFolder.h"
#include "platform/storage/WriterGate.h"
#include "support/ManualAudioOutput.h"

namespace qv {
namespace {

using nlohmann::json;
using testing::readText;
using testing::TempFolder;
using testing::writeText;
using testing::WriterGate;

// The keys one save writes. The file tests count them too, as 7, or as 8 with one unknown key, so
// a new setting changes this list and those counts.
const char* const kAllKeys[] = {"musicVolume", "sfxVolume",     "screenShake",  "haptics",
                                "damageNumbers", "selectedClass", "selectedTrail"};

// A memory store filled in advance; the test keeps a pointer to look inside afterwards.
struct Seeded {
    // The entries go in before the SettingsStore exists, as values left by an earlier start would.
    // With no entries set() is skipped, so the write count starts at 0 and tests can expect exact
    // counts.
    explicit Seeded(KeyValueStore::Entries entries = {}) {
        auto owned = std::make_unique<MemoryKeyValueStore>();
        if (!entries.empty()) owned->set(entries);
        // The pointer and the count have to be taken before the move below, which leaves `owned`
        // null.
        store = owned.get();
        seedWrites = owned->writeCount();
        settings = std::make_unique<SettingsStore>(std::move(owned));
    }
    // Borrowed: the object was handed to `settings`, so this must not be used once `settings` is
    // gone.
    MemoryKeyValueStore* store;
    // The write count after seeding. Tests compare with it so that the seeding itself is not taken
    // for a save.
    int seedWrites;
    std::unique_ptr<SettingsStore> settings;
};

TEST(SettingsStore, AnEmptyStoreGivesTheDefaultsAndWritesNothing) {
    Seeded s;
    EXPECT_EQ(s.settings->musicVolume(), 0.7);
    EXPECT_EQ(s.settings->sfxVolume(), 0.9);
    EXPECT_TRUE(s.settings->screenShake());
    EXPECT_TRUE(s.settings->haptics());
    EXPECT_TRUE(s.settings->damageNumbers());
    EXPECT_EQ(s.settings->selectedClass(), PlayerClass::knight);
    EXPECT_EQ(s.settings->selectedTrail(), TrailStyle::none);
    EXPECT_EQ(s.store->writeCount(), 0);
    // The defaults come from the settings object. The store still holds no key, so a default is
    // not mistaken for a choice the player made.
    for (const char* key : kAllKeys) EXPECT_FALSE(s.store->value(key)) << key;
}

TEST(SettingsStore, StoredValuesOfTheRightKindAreRead) {
    // Each value here differs from its default, so a key that was skipped or misread would show.
    // The 0 is a whole number and has to arrive as the volume 0.0.
    Seeded s({{"musicVolume", 0.25},
              {"sfxVolume", 0},
              {"screenShake", false},
              {"haptics", false},
              {"damageNumbers", false},
              {"selectedClass", "alchemist"},
              {"selectedTrail", "prism"}});
    EXPECT_EQ(s.settings->musicVolume(), 0.25);
    EXPECT_EQ(s.settings->sfxVolume(), 0.0);
    EXPECT_FALSE(s.settings->screenShake());
    EXPECT_FALSE(s.settings->haptics());
    EXPECT_FALSE(s.settings->damageNumbers());
    EXPECT_EQ(s.settings->selectedClass(), PlayerClass::alchemist);
    EXPECT_EQ(s.settings->selectedTrail(), TrailStyle::prism);
    EXPECT_EQ(s.store->writeCount(), s.seedWrites) << "loading writes nothing back";
}

TEST(SettingsStore, ValuesOfTheWrongKindGiveTheDefault) {
    // JSON text cannot express these numbers; the memory store is what lets them reach the loading
    // code.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        // A row names just the keys it spoils. The others are absent, so the same seven defaults
        // are expected for each row.
        KeyValueStore::Entries entries;
    } cases[] = {
        {"text of a number", {{"musicVolume", "0.3"}, {"sfxVolume", "1"}}},
        {"Booleans for volumes", {{"musicVolume", true}, {"sfxVolume", false}}},
        {"non-finite volumes", {{"musicVolume", inf}, {"sfxVolume", nan}}},
        {"minus infinity", {{"musicVolume", -inf}, {"sfxVolume", -inf}}},
        {"lists and objects", {{"musicVolume", json::array({0.3})}, {"sfxVolume", json::object()}}},
        {"numbers for switches", {{"screenShake", 0}, {"haptics", 1}, {"damageNumbers", 0.0}}},
        {"texts for switches", {{"screenShake", "false"}, {"haptics", "no"}, {"damageNumbers", ""}}},
        {"capital class name", {{"selectedClass", "Archer"}}},
        {"unknown names", {{"selectedClass", "wizard"}, {"selectedTrail", "rainbow"}}},
        {"capital trail name", {{"selectedTrail", "Ember"}}},
        {"numbers for names", {{"selectedClass", 1}, {"selectedTrail", 2}}},
        {"nulls", {{"musicVolume", nullptr}, {"screenShake", nullptr}, {"selectedClass", nullptr}}},
    };
    for (const auto& c : cases) {
        Seeded s(c.entries);
        // Infinity is treated as a wrong kind, not as a large volume: it gives 0.7 here, while a
        // finite 1e300 is pinned to 1.0 in the range test below.
        EXPECT_EQ(s.settings->musicVolume(), 0.7) << c.what;
        EXPECT_EQ(s.settings->sfxVolume(), 0.9) << c.what;
        EXPECT_TRUE(s.settings->screenShake()) << c.what;
        EXPECT_TRUE(s.settings->haptics()) << c.what;
        EXPECT_TRUE(s.settings->damageNumbers()) << c.what;
        EXPECT_EQ(s.settings->selectedClass(), PlayerClass::knight) << c.what;
        EXPECT_EQ(s.settings->selectedTrail(), TrailStyle::none) << c.what;
        EXPECT_EQ(s.store->writeCount(), s.seedWrites) << "the faulty value stays until the next save";
    }
}

TEST(SettingsStore, TheClassIsMatchedExactly) {
    // The temporary Seeded lives until the end of the full expression, long enough for its
    // settings to be read.
    EXPECT_EQ(Seeded(KeyValueStore::Entries{{"selectedClass", "archer"}}).settings->selectedClass(), PlayerClass::archer);
    EXPECT_EQ(Seeded(KeyValueStore::Entries{{"selectedClass", "Archer"}}).settings->selectedClass(), PlayerClass::knight);
    EXPECT_EQ(Seeded(KeyValueStore::Entries{{"selectedClass", "Alchemist"}}).settings->selectedClass(), PlayerClass::knight);
    // A leading space is not trimmed away, so the name matches no class and the knight is used.
    EXPECT_EQ(Seeded(KeyValueStore::Entries{{"selectedClass", " archer"}}).settings->selectedClass(), PlayerClass::knight);
}

TEST(SettingsStore, StoredVolumesAreKeptWithinZeroAndOne) {
    const struct {
        // The same number is stored under both volume keys, so one row checks both. For example,
        // 1.5 loads as 1.0 and -0.2 as 0.0, while 0.42 comes through unchanged.
        double stored;
        double loaded;
    } cases[] = {{1.5, 1.0}, {-0.2, 0.0}, {1e300, 1.0}, {-1e300, 0.0}, {0.0, 0.0}, {1.0, 1.0}, {0.42, 0.42}};
    for (const auto& c : cases) {
        Seeded s({{"musicVolume", c.stored}, {"sfxVolume", c.stored}});
        EXPECT_EQ(s.settings->musicVolume(), c.loaded) << c.stored;
        EXPECT_EQ(s.settings->sfxVolume(), c.loaded) << c.stored;
    }
    // Whole numbers are numbers too.
    EXPECT_EQ(Seeded(KeyValueStore::Entries{{"musicVolume", 2}}).settings->musicVolume(), 1.0);
    // A stored 0 means silence and has to be told apart from a missing value, which would give
    // 0.7.
    EXPECT_EQ(Seeded(KeyValueStore::Entries{{"musicVolume", 0}}).settings->musicVolume(), 0.0);
}

TEST(SettingsStore, EveryChangeRewritesAllSevenKeys) {
    // Each row gets a fresh, empty store. The count of 1 therefore belongs to that change alone,
    // and any key found afterwards was written by that single save.
    const struct {
        const char* what;
        std::function<void(SettingsStore&)> change;
    } changes[] = {
        {"music volume", [](SettingsStore& s) { s.setMusicVolume(0.5); }},
        {"effects volume", [](SettingsStore& s) { s.setSfxVolume(0.5); }},
        {"screen shake", [](SettingsStore& s) { s.setScreenShake(false); }},
        {"haptics", [](SettingsStore& s) { s.setHaptics(false); }},
        {"damage numbers", [](SettingsStore& s) { s.setDamageNumbers(false); }},
        {"class", [](SettingsStore& s) { s.setSelectedClass(PlayerClass::archer); }},
        {"trail", [](SettingsStore& s) { s.setSelectedTrail(TrailStyle::aurora); }},
    };
    for (const auto& c : changes) {
        Seeded s;
        c.change(*s.settings);
        EXPECT_EQ(s.store->writeCount(), 1) << c.what;
        for (const char* key : kAllKeys) EXPECT_TRUE(s.store->value(key)) << c.what << ": " << key;
    }

    // One changed switch is enough to write the other six settings with their defaults; the class
    // and the trail go in as lower-case names.
    Seeded s;
    s.settings->setDamageNumbers(false);
    EXPECT_EQ(s.store->value("musicVolume"), json(0.7));
    EXPECT_EQ(s.store->value("sfxVolume"), json(0.9));
    EXPECT_EQ(s.store->value("screenShake"), json(true));
    EXPECT_EQ(s.store->value("haptics"), json(true));
    EXPECT_EQ(s.store->value("damageNumbers"), json(false));
    EXPECT_EQ(s.store->value("selectedClass"), json("knight"));
    EXPECT_EQ(s.store->value("selectedTrail"), json("none"));
    // Setting a value it already has still saves.
    s.settings->setDamageNumbers(false);
    // One write for the change and one for the repeat: the setter does not compare with the old
    // value before it saves.
    EXPECT_EQ(s.store->writeCount(), 2);
}

TEST(SettingsStore, DraggedVolumesTakeEffectAndAreHeardButWaitForSave) {
    const struct {
        const char* key;
        // Pointers to members let both volumes run through the same steps, each read back with its
        // own getter.
        void (SettingsStore::*drag)(double);
        double (SettingsStore::*read)() const;
    } cases[] = {{"musicVolume", &SettingsStore::dragMusicVolume, &SettingsStore::musicVolume},
                 {"sfxVolume", &SettingsStore::dragSfxVolume, &SettingsStore::sfxVolume}};
    for (const auto& c : cases) {
        Seeded s;
        int heard = 0;
        auto sub = s.settings->changes().observe([&] { ++heard; });
        // The outer parentheses are needed because a call binds tighter than .* does. The last
        // value, 2.0, is above the range, so the setting ends at 1.0, and that is also what save()
        // writes below.
        for (double v : {0.4, 0.3, 2.0}) ((*s.settings).*c.drag)(v);
        EXPECT_EQ(((*s.settings).*c.read)(), 1.0) << c.key;
        EXPECT_EQ(heard, 3) << c.key;
        EXPECT_EQ(s.store->writeCount(), s.seedWrites) << c.key;
        s.settings->save();
        // Three drags and one save() make one write, where three calls of the setter would have
        // made three.
        EXPECT_EQ(s.store->writeCount(), s.seedWrites + 1) << c.key;
        EXPECT_EQ(s.store->value(c.key), json(1.0)) << c.key;
    }
}

TEST(SettingsStore, ChangedVolumesAreKeptWithinZeroAndOne) {
    Seeded s;
    s.settings->setMusicVolume(3);
    EXPECT_EQ(s.settings->musicVolume(), 1.0);
    s.settings->setSfxVolume(-1);
    EXPECT_EQ(s.settings->sfxVolume(), 0.0);
    // NaN fails every ordered comparison, so a clamp built from comparisons alone could let it
    // through. Both the setting and the stored value must still be a number in the range.
    s.settings->setSfxVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.settings->sfxVolume(), 0.0);
    EXPECT_EQ(s.store->value("sfxVolume"), json(0.0));
}

TEST(SettingsStore, ObserversHearEveryChange) {
    Seeded s;
    int heard = 0;
    // Starts outside the range of volumes, so it cannot be confused with a value the observer
    // read.
    double volumeSeen = -1;
    auto sub = s.settings->changes().observe([&] {
        ++heard;
        // Reading the setting inside the callback proves an order: the new value is in place
        // before observers are told, so they can read it straight from the store.
        volumeSeen = s.settings->musicVolume();
    });
    s.settings->setMusicVolume(0.3);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(volumeSeen, 0.3);
    s.settings->setSelectedTrail(TrailStyle::ember);
    EXPECT_EQ(heard, 2);
    // The change after this still takes place but is not heard, so the count stays at 2.
    sub.cancel();
    s.settings->setScreenShake(false);
    EXPECT_EQ(heard, 2);
}

class SettingsOutletsTest : public ::testing::Test {
protected:
    // Builds an AudioManager that needs no sound device. Work handed to inBackground is dropped,
    // so the sound bank is not rendered that way, and the variant picked is index 0 on each call,
    // which leaves nothing to chance.
    SettingsOutletsTest() : queue(clock.clock()) {
        AudioManager::Services services;
        services.output = &output;
        services.mainQueue = &queue;
        services.inBackground = [](std::function<void()>) {};
        services.renderBank = [] { return SoundBank{}; };
        services.pickVariant = [](std::size_t) { return std::size_t{0}; };
        audio = std::make_unique<AudioManager>(graph, std::move(services));
    }

    // The order of these members matters. The queue is built from the clock, and the audio manager
    // is given the graph and pointers to the output and the queue; declared after them, it is
    // destroyed before them.
    ManualClock clock;
    MainQueue queue;
    AudioGraph graph;
    ManualAudioOutput output;
    std::unique_ptr<AudioManager> audio;
    // Each value the haptics outlet was given, in order, so a repeated or missing push shows as
    // well as a wrong one.
    std::vector<bool> hapticsSwitch;
};

TEST_F(SettingsOutletsTest, LoadingPushesVolumesAndHapticsOutAndChangesFollow) {
    auto store = std::make_unique<MemoryKeyValueStore>();
    store->set({{"musicVolume", 0.2}, {"sfxVolume", 0.4}, {"haptics", false}});
    // The outlets are the audio manager, passed as a plain pointer that the fixture owns, and a
    // function that receives the haptics switch.
    SettingsStore settings(std::move(store), {audio.get(), [this](bool on) { hapticsSwitch.push_back(on); }});
    // The comparison is with a float literal because 0.2f widened to double is not equal to 0.2.
    EXPECT_EQ(audio->musicVolume(), 0.2f);
    EXPECT_EQ(audio->sfxVolume(), 0.4f);
    EXPECT_EQ(hapticsSwitch, std::vector<bool>{false});

    settings.setMusicVolume(0.6);
    EXPECT_EQ(audio->musicVolume(), 0.6f);
    settings.setSfxVolume(0.1);
    EXPECT_EQ(audio->sfxVolume(), 0.1f);
    settings.dragMusicVolume(0.25);
    // No save() was called: a drag reaches the audio at once, and only the writing waits.
    EXPECT_EQ(audio->musicVolume(), 0.25f);
    settings.dragSfxVolume(0.35);
    EXPECT_EQ(audio->sfxVolume(), 0.35f);
    settings.setHaptics(true);
    // The four volume changes before this pushed nothing to the haptics outlet; the list holds the
    // value from loading and this one change.
    EXPECT_EQ(hapticsSwitch, (std::vector<bool>{false, true}));
    settings.setScreenShake(false);
    EXPECT_EQ(hapticsSwitch.size(), 2u);
}

// The settings kept in a file, saved on the writer's thread.
class SettingsStoreFile : public ::testing::Test {
protected:
    // Belongs to the fixture, so it outlives the stores that a test body creates on it.
    StoreWriter writer;
};

TEST_F(SettingsStoreFile, SettingsLiveInTheXdgConfigFolderAndUnknownKeysSurvive) {
    TempFolder dir;
    auto path = AppPaths::settingsFile(dir.environment());
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir / "config" / "Quorvale" / "settings.json");
    // One known setting and one key that SettingsStore does not know, which a save must carry
    // over.
    writeText(*path, R"({"musicVolume": 0.3, "windowFrame": [10, 20, 800, 600]})");

    {
        // No flush() is called here. The end of this scope destroys the settings, and the pending
        // save has to be finished by then for the checks below to find it in the file.
        SettingsStore settings(std::make_unique<JsonFileKeyValueStore>(*path, writer));
        EXPECT_EQ(settings.musicVolume(), 0.3);
        settings.setSelectedClass(PlayerClass::archer);
    }
    auto saved = json::parse(readText(*path));
    EXPECT_EQ(saved["windowFrame"], json({10, 20, 800, 600}));
    EXPECT_EQ(saved["selectedClass"], "archer");
    // The seven settings and windowFrame.
    EXPECT_EQ(saved.size(), 8u);

    SettingsStore again(std::make_unique<JsonFileKeyValueStore>(*path, writer));
    EXPECT_EQ(again.selectedClass(), PlayerClass::archer);
    EXPECT_EQ(again.musicVolume(), 0.3);
}

TEST_F(SettingsStoreFile, ADamagedSettingsFileIsKeptAsideAtTheFirstChange) {
    TempFolder dir;
    auto path = *AppPaths::settingsFile(dir.environment());
    // The text breaks off after the comma. Although 0.3 could be made out, nothing is salvaged
    // from a file that does not parse, and the volume is the default 0.7.
    writeText(path, "{\"musicVolume\": 0.3,");
    SettingsStore settings(std::make_unique<JsonFileKeyValueStore>(path, writer));
    EXPECT_EQ(settings.musicVolume(), 0.7);
    EXPECT_EQ(readText(path), "{\"musicVolume\": 0.3,") << "loading leaves it alone";

    ::testing::internal::CaptureStderr();
    settings.setHaptics(false);
    // The save runs on the writer's thread, so the message about the damaged file may not have
    // been printed until flush() returns. Ending the capture earlier could miss it.
    ASSERT_TRUE(settings.flush());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings.json.damaged-"), std::string::npos) << said;

    int damagedCopies = 0;
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path())) {
        if (e.path().filename().string().starts_with("settings.json.damaged-")) {
            ++damagedCopies;
            // The copy must hold the old text exactly, including the broken end.
            EXPECT_EQ(readText(e.path()), "{\"musicVolume\": 0.3,");
        }
    }
    EXPECT_EQ(damagedCopies, 1);
    EXPECT_EQ(json::parse(readText(path))["haptics"], false);
}

// Two windows open at once, each changing a different setting: neither change is lost.
TEST_F(SettingsStoreFile, TwoCopiesOfTheGameKeepEachOthersSettings) {
    TempFolder dir;
    auto path = *AppPaths::settingsFile(dir.environment());
    // Both copies open before the file exists and so start from defaults. If a save wrote a copy's
    // whole view over the file, first could put 0.9 back over the 0.3 that second chose.
    SettingsStore first(std::make_unique<JsonFileKeyValueStore>(path, writer));
    SettingsStore second(std::make_unique<JsonFileKeyValueStore>(path, writer));
    first.setMusicVolume(0.2);
    second.setSfxVolume(0.3);
    second.setSelectedClass(PlayerClass::archer);
    first.setScreenShake(false);
    ASSERT_TRUE(first.flush());
    ASSERT_TRUE(second.flush());
    SettingsStore after(std::make_unique<JsonFileKeyValueStore>(path, writer));
    EXPECT_EQ(after.musicVolume(), 0.2);
    EXPECT_EQ(after.sfxVolume(), 0.3);
    EXPECT_EQ(after.selectedClass(), PlayerClass::archer);
    EXPECT_FALSE(after.screenShake());
}

// A value nested 150,000 deep crashed the game at every start; now it gives the default and
// the file is kept aside whole at the first change.
TEST_F(SettingsStoreFile, AValueNestedTooDeeplyGivesTheDefaults) {
    TempFolder dir;
    auto path = *AppPaths::settingsFile(dir.environment());
    // The brackets balance, so the text is well-formed JSON and its depth is the one thing wrong
    // with it.
    const std::string text = R"({"musicVolume": )" + std::string(150'000, '[') + std::string(150'000, ']') + "}";
    writeText(path, text);
    SettingsStore settings(std::make_unique<JsonFileKeyValueStore>(path, writer));
    EXPECT_EQ(settings.musicVolume(), 0.7);
    ::testing::internal::CaptureStderr();
    settings.setSfxVolume(0.5);
    ASSERT_TRUE(settings.flush());
    ::testing::internal::GetCapturedStderr();
    const auto saved = json::parse(readText(path));
    // The new file is written from the settings in memory, all seven of them, with the default 0.7
    // in place of the nested value.
    EXPECT_EQ(saved.size(), 7u);
    EXPECT_EQ(saved["musicVolume"], 0.7);
}

// A volume slider dragged and let go, and a switch flipped meanwhile: the frame that made the
// change never waits for the disk (the writer is held here, and every call returns), and the
// settings are saved once, as they are at the end.
TEST_F(SettingsStoreFile, ChangesReturnBeforeTheSaveAndABurstIsSavedOnce) {
    TempFolder dir;
    auto path = *AppPaths::settingsFile(dir.environment());
    SettingsStore settings(std::make_unique<JsonFileKeyValueStore>(path, writer));
    // Without this wait the clean-up job might run after the count below is taken and be counted
    // as a save.
    writer.flush();  // the start's clean-up of temporary files
    const std::size_t before = writer.stats().ran;
    {
        // Holds the writer's thread until the end of this block, so the saves asked for inside
        // pile up behind it.
        WriterGate gate(writer);
        // Adding 0.05 again and again gathers rounding errors, so the last volume is not exactly
        // 0.5. That is why the saved value is later compared with settings.musicVolume() and not
        // with a literal.
        for (double volume = 0.0; volume <= 0.5; volume += 0.05) settings.dragMusicVolume(volume);
        settings.save();  // the drag ends
        settings.setScreenShake(false);
        settings.setSfxVolume(0.25);
        // Three calls have asked for a save by now, yet no file exists, which shows that none of
        // them wrote it on this thread.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    ASSERT_TRUE(settings.flush());
    const auto saved = json::parse(readText(path));
    EXPECT_DOUBLE_EQ(saved["musicVolume"].get<double>(), settings.musicVolume());
    EXPECT_EQ(saved["screenShake"], false);
    EXPECT_EQ(saved["sfxVolume"], 0.25);
    EXPECT_EQ(saved.size(), 7u);
    // The gate is itself a job on the writer, which accounts for one of the two. The other is a
    // single save standing for save(), the screen shake and the effects volume.
    EXPECT_EQ(writer.stats().ran - before, 2u) << "the gate, then one save";
}

// The settings screen and the pause menu drag a volume and save it when the slider is let go:
// over a settings file that exists, the dragged volume is what the file keeps.
TEST_F(SettingsStoreFile, ADraggedVolumeIsSavedOverAnExistingFile) {
    TempFolder dir;
    auto path = *AppPaths::settingsFile(dir.environment());
    writeText(path, R"({"musicVolume": 0.7, "sfxVolume": 0.9, "screenShake": true})");
    {
        SettingsStore settings(std::make_unique<JsonFileKeyValueStore>(path, writer));
        // An ordinary change comes first, so the drags follow a save that is already asked for and
        // must not be left out of what reaches the file.
        settings.setScreenShake(false);
        settings.dragMusicVolume(0.3);
        // The drag ends at 0.0, so the file has to keep a zero volume and not fall back to its old
        // 0.7.
        settings.dragMusicVolume(0.0);
        settings.save();  // the music slider is let go
        settings.dragSfxVolume(0.4);
        settings.save();
        ASSERT_TRUE(settings.flush());
    }
    SettingsStore again(std::make_unique<JsonFileKeyValueStore>(path, writer));
    EXPECT_EQ(again.musicVolume(), 0.0);
    EXPECT_EQ(again.sfxVolume(), 0.4);
    EXPECT_FALSE(again.screenShake());
}

// Copy A changed screen shake long ago; copy B turned it back on since. When A saves another
// change, only that one goes over the file: B's screen shake stays.
TEST_F(SettingsStoreFile, ASettingChangedLongAgoDoesNotUndoAnotherCopysNewerChange) {
    TempFolder dir;
    auto path = *AppPaths::settingsFile(dir.environment());
    SettingsStore a(std::make_unique<JsonFileKeyValueStore>(path, writer));
    SettingsStore b(std::make_unique<JsonFileKeyValueStore>(path, writer));
    // The flush after each change fixes the order in the file: false from a, then true from b,
    // then a's damage numbers.
    a.setScreenShake(false);
    ASSERT_TRUE(a.flush());
    b.setScreenShake(true);
    ASSERT_TRUE(b.flush());
    // The memory tests show a change handing all seven keys to the store, and a last set
    // screenShake to false. The file store must leave that key out, because a's own change to it
    // was already saved by its first flush.
    a.setDamageNumbers(false);
    ASSERT_TRUE(a.flush());
    const auto saved = json::parse(readText(path));
    EXPECT_EQ(saved["screenShake"], true);
    EXPECT_EQ(saved["damageNumbers"], false);
}

}  // namespace
}  // namespace qv
