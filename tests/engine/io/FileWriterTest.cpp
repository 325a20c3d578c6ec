// Saves off the frame: the writer thread keeps the file layer's order and outcomes, coalesces what
// waits, and loses nothing when the engine closes.
#include "engine/io/FileWriter.h"

#include "IoTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/io/StateFile.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using engine::AtomicFile;
using engine::FileWriter;
using Step = engine::AtomicFile::Step;
using namespace iotest;

namespace {

class FileWriterTest : public ::testing::Test {
protected:
    // A writer in a running engine, as the game has it.
    FileWriterTest() { writer = &engine.Add(std::make_unique<FileWriter>()); }

    TempDir dir;
    LogCapture log;
    engine::Engine engine;
    FileWriter* writer = nullptr;
};

// The write itself is the file layer's whole order, on another thread; the caller hears of it only on
// the main thread, at a frame after the folder was flushed.
TEST_F(FileWriterTest, AWriteKeepsTheDurableOrderAndIsReportedOnTheMainThreadAfterIt) {
    const fs::path file = dir / "save.json";
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> reported{false};
    std::atomic<bool> reportedBeforeFolderFlush{false};
    std::atomic<bool> onWriterThread{false};
    StepHook hook([&](Step step, const fs::path&) {
        if (std::this_thread::get_id() != main) onWriterThread = true;
        if (step == Step::FlushFolder && reported) reportedBeforeFolderFlush = true;
        return AtomicFile::kProceed;
    });
    int outcomes = 0;
    std::thread::id reportedOn;
    writer->Write(file, "coins 100", [&](bool saved) {
        EXPECT_TRUE(saved);
        ++outcomes;
        reportedOn = std::this_thread::get_id();
        reported = true;
    });
    EXPECT_EQ(outcomes, 0) << "never reported inside the call that saves";
    writer->Settle();
    EXPECT_EQ(outcomes, 0) << "written, but reported only at a frame";
    engine.Frame(0.02f);
    EXPECT_EQ(outcomes, 1);
    EXPECT_EQ(reportedOn, main);
    EXPECT_TRUE(onWriterThread);
    EXPECT_FALSE(reportedBeforeFolderFlush);
    EXPECT_EQ(hook.Names(), "create-temp write-temp flush-temp close-temp rename flush-folder");
    EXPECT_EQ(ReadBytes(file), "coins 100");
    EXPECT_EQ(writer->Pending(), 0u);
}

// While one write of a file is under way, the saves behind it fold into one: the newest contents are
// written once, after the one under way, and every caller hears that it is saved. Other files keep
// their own order.
TEST_F(FileWriterTest, SavesWaitingBehindAWriteOfTheSameFileFoldIntoTheNewest) {
    const fs::path a = dir / "store.sav", b = dir / "prefs.json";
    HoldWrites gate(a);
    std::mutex renamesMutex;
    std::vector<fs::path> renames;
    StepHook hook([&](Step step, const fs::path& file) {
        gate.Pass(step, file);
        if (step == Step::Rename) {
            std::lock_guard lock(renamesMutex);
            renames.push_back(file);
        }
        return AtomicFile::kProceed;
    });
    std::vector<std::string> heard;
    auto note = [&heard](std::string who) {
        return [&heard, who](bool saved) { heard.push_back(who + (saved ? "+" : "-")); };
    };
    writer->Write(a, "a1", note("a1"));
    gate.WaitUntilHeld();
    writer->Write(b, "b1", note("b1"));
    writer->Write(a, "a2", note("a2"));
    writer->Write(b, "b2", note("b2"));
    writer->Write(a, "a3", note("a3"));
    EXPECT_EQ(writer->Pending(), 3u) << "a1 under way, then b and a waiting once each";
    gate.Open();
    writer->Flush();
    EXPECT_EQ(ReadBytes(a), "a3");
    EXPECT_EQ(ReadBytes(b), "b2");
    EXPECT_EQ(renames, (std::vector<fs::path>{a, b, a}));
    EXPECT_EQ(heard, (std::vector<std::string>{"a1+", "b1+", "b2+", "a2+", "a3+"}));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"prefs.json", "store.sav"}));
}

// A disk fault on the writer thread reaches the caller as not saved, keeps the old file, and the next
// write of it goes through.
TEST_F(FileWriterTest, AFailedWriteIsReportedAsNotSavedAndTheNextOneWrites) {
    const fs::path file = dir / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    for (Step failing : {Step::CreateTemp, Step::WriteTemp, Step::FlushTemp, Step::Rename, Step::FlushFolder}) {
        SCOPED_TRACE(AtomicFile::StepName(failing));
        std::optional<bool> outcome;
        {
            StepHook hook(FailStep(failing, ENOSPC));
            writer->Write(file, "new", [&](bool saved) { outcome = saved; });
            writer->Flush();
        }
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(*outcome);
        if (failing != Step::FlushFolder) {
            EXPECT_EQ(ReadBytes(file), "old");
        }
        writer->Write(file, "old", [&](bool saved) { outcome = saved; });
        writer->Flush();
        EXPECT_TRUE(*outcome);
        EXPECT_EQ(ReadBytes(file), "old");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No space left on device"));
}

// Closing the engine with writes queued (a player quitting at the end screen) writes them all before
// it ends; nobody is told any more, as there is no frame left to tell them in.
TEST(FileWriterExitTest, WritesStillQueuedWhenTheEngineClosesAreAllWritten) {
    TempDir dir;
    const fs::path a = dir / "store.sav", b = dir / "services.json";
    HoldWrites gate(a);
    StepHook hook([&](Step step, const fs::path& file) {
        gate.Pass(step, file);
        return AtomicFile::kProceed;
    });
    int outcomes = 0;
    {
        engine::Engine engine;
        FileWriter& writer = engine.Add(std::make_unique<FileWriter>());
        writer.Write(a, "first", [&](bool) { ++outcomes; });
        gate.WaitUntilHeld();
        writer.Write(b, "scores", [&](bool) { ++outcomes; });
        writer.Write(a, "last", [&](bool) { ++outcomes; });
        gate.Open();
    }
    EXPECT_EQ(ReadBytes(a), "last");
    EXPECT_EQ(ReadBytes(b), "scores");
    EXPECT_EQ(outcomes, 0);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"services.json", "store.sav"}));
}

// A state file saves through the writer when the engine has one: queued at once, read back only after
// the write, and its owner is not called once it is gone.
TEST_F(FileWriterTest, AStateFileSavesOffTheFrameAndReadsAfterItsWrite) {
    const fs::path file = dir / "state.json";
    HoldWrites gate(file);
    StepHook hook([&](Step step, const fs::path& f) {
        gate.Pass(step, f);
        return AtomicFile::kProceed;
    });
    int outcomes = 0;
    {
        engine::StateFile state(file, "Test");
        EXPECT_TRUE(state.Save("{\"n\": 1}", [&](bool) { ++outcomes; }));
        gate.WaitUntilHeld();
        EXPECT_FALSE(fs::exists(file)) << "the save is on the writer thread, held";
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.Open();
        });
        engine::StateFile reader(file, "Test");
        std::optional<nlohmann::ordered_json> loaded = reader.Load(); // waits for the write on its way
        opener.join();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ((*loaded)["n"], 1);
        EXPECT_TRUE(state.Save("{\"n\": 2}", [&](bool) { ++outcomes; }));
        writer->Settle();
    }
    engine.Frame(0.02f);
    EXPECT_EQ(outcomes, 0) << "the owner of the state file has gone";
    EXPECT_EQ(ReadBytes(file), "{\"n\": 2}");
}

} // namespace
