/*
 * Pins the store's save file from both sides: the exact text a save writes, and what a new store
 * takes from a file that is good, foreign, damaged, oversized, no regular file or out of reach.
 * The usual path is to put bytes at the save path, create a store, which reads them as it is
 * created, and then check its state, the log and the folder around a Save. The log capture has to
 * stand before the store to hear that read. A test that makes several stores destroys each before
 * the next, and the last test covers the text conversions alone.
 */
#include "MarketTestSupport.h"
#include "market/SaveText.h"
#include "market/Store.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <regex>

#include <fcntl.h>
#include <unistd.h>

using namespace Market;
using namespace markettest;

namespace {

// The key a save must carry for its holdings to be read. Hand-written files below use it as it is,
// and the foreign ones use a changed copy.
const std::string kKey = StoreCatalogue::DefaultKey;

class StoreSaveFileTest : public ::testing::Test {
protected:
    void WriteSave(const std::string& text) { iotest::WriteBytes(dir.SaveFile(), text); }
    std::string SaveBytes() const { return iotest::ReadBytes(dir.SaveFile()); }
    // Files next to the save whose names say they were set aside.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir.Progress()))
            if (engine::AtomicFile::IsKeptAside(e.path().filename().string())) out.push_back(e.path());
        return out;
    }

    // Declared before the engine so that it is destroyed after it: a store that goes with the
    // engine makes its closing save while the temp folder is still the data folder.
    DataDir dir;
    engine::Engine engine;
};

// Checks, with a reader that knows nothing of the store, that every leaf is a JSON string.
void ExpectOnlyStringLeaves(const nlohmann::json& node, const std::string& where) {
    // Only objects are walked into, so an array fails just as a bare number or null does. The path
    // grows with each level, as in /Tickets/C0/Quantity, and names the bad leaf.
    if (node.is_object()) {
        for (auto& [k, v] : node.items()) ExpectOnlyStringLeaves(v, where + "/" + k);
    } else {
        EXPECT_TRUE(node.is_string()) << where << " is " << node.type_name();
    }
}

// Positions of `names` (as quoted member names) in `text`, starting at `from`; all must be found in order.
void ExpectMembersInOrder(const std::string& text, size_t from, const std::vector<std::string>& names) {
    // Proves order, not neighbourhood: other members may stand between the names, and a name
    // absent from one ticket would be found in a later one. That is why the layout test also
    // compares C1E and C0 as whole objects. A failed assert here leaves only this helper, and the
    // calling test goes on.
    size_t at = from;
    for (const std::string& n : names) {
        size_t next = text.find("\"" + n + "\":", at);
        ASSERT_NE(next, std::string::npos) << n << " missing or out of order";
        at = next + 1;
    }
}

TEST_F(StoreSaveFileTest, SaveFileIsOneLineOfStringLeavesInTheFixedOrder) {
    Store* store = MakeStore();
    store->SetCoins(1234.5f);
    TicketCarUpgrade* engineUp = store->FindUpgradeTicket(ePlayerCarType::CarShelby, eUpgradeType::Engine);
    engineUp->setUpgradeLevel(2);
    engineUp->SetQuantity(2);
    store->Equip(store->FindCarTicket(ePlayerCarType::CarPontiac));
    ASSERT_TRUE(store->Save());

    const std::string text = SaveBytes();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    nlohmann::json plain = nlohmann::json::parse(text); // throws on anything but JSON
    ASSERT_TRUE(plain.is_object());
    ExpectOnlyStringLeaves(plain, "");
    EXPECT_EQ(plain.size(), 4u);

    ExpectMembersInOrder(text, 0, {"Key", "Reward Date", "Currencies", "Tickets"});
    // rfind with position 0 can match only at the very start of the text.
    EXPECT_EQ(text.rfind("{\"Key\":", 0), 0u) << "Key comes first";
    // Tickets in the store's order: the 24 upgrades, then the 8 cars.
    std::vector<std::string> order;
    for (auto* t : store->Tickets()) order.push_back(t->Id());
    ExpectMembersInOrder(text, text.find("\"Tickets\":"), order);
    ExpectMembersInOrder(text, text.find("\"C1E\":"), {"Equipped", "Quantity", "Car", "Upgrade Type", "Upgrade Level"});
    ExpectMembersInOrder(text, text.find("\"C0\":"), {"Equipped", "Quantity", "Car"});

    EXPECT_EQ(plain["Key"], kKey);
    EXPECT_EQ(plain["Currencies"]["coin"], nlohmann::json({{"Stock", "1234.5"}}));
    EXPECT_EQ(
        plain["Tickets"]["C1E"],
        nlohmann::json(
            {{"Equipped", "False"}, {"Quantity", "2"}, {"Car", "1"}, {"Upgrade Type", "0"}, {"Upgrade Level", "2"}}));
    EXPECT_EQ(plain["Tickets"]["C0"], nlohmann::json({{"Equipped", "True"}, {"Quantity", "1"}, {"Car", "0"}}));
    // The upgrade type is stored as a number: 0 on C1E above, 1 for an H ticket and 2 for a B
    // ticket. Other numbers would no longer fit the saves already written.
    EXPECT_EQ(plain["Tickets"]["C7H"]["Upgrade Type"], "1");
    EXPECT_EQ(plain["Tickets"]["C7B"]["Upgrade Type"], "2");
    EXPECT_TRUE(
        std::regex_match(plain["Reward Date"].get<std::string>(), std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));
}

// One hand-written file with a ticket for each reading rule. Quantities add to the catalogue's,
// while stock and level take the stored value: the coin ends at 777 and C2H at level 2. Unreadable
// text counts as 0 and does not spoil the tickets around it.
TEST_F(StoreSaveFileTest, ReadAddsStoredQuantitiesToTheCatalogueAndReplacesStocksAndLevels) {
    WriteSave(R"({"Key":")" + kKey + R"(","Reward Date":"01/02/2020 03:04:05",
        "Currencies":{"coin":{"Stock":"777"}},
        "Tickets":{
          "C0":{"Equipped":"False","Quantity":"1","Car":"0"},
          "C2":{"Equipped":"True","Quantity":"1","Car":"2"},
          "C3":{"Equipped":"True","Quantity":"0","Car":"3"},
          "C2H":{"Equipped":"False","Quantity":"2","Car":"2","Upgrade Type":"1","Upgrade Level":"2"},
          "C4E":{"Equipped":"False","Quantity":"lots","Car":"4","Upgrade Type":"0","Upgrade Level":"x"},
          "Z9":{"Equipped":"True","Quantity":"5"}}})");
    Store* store = MakeStore();

    EXPECT_EQ(store->Coins(), 777.f) << "a stored stock replaces the catalogue's";
    struct Expect {
        const char* id;
        float quantity;
        bool equipped;
    } table[] = {
        {"C0", 2, false},                     // catalogue 1 + stored 1
        {"C1", 0, false},                     // no member: catalogue values
        {"C2", 1, true},                      // catalogue 0 + stored 1, equipped because now owned
        {"C3", 0, false},                     // "True" with nothing owned stays unequipped
        {"C2H", 2, false}, {"C4E", 0, false}, // a text that is no number reads 0
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.id);
        Ticket* t = store->FindTicket(e.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Quantity(), e.quantity);
        EXPECT_EQ(t->Equipped(), e.equipped);
    }
    EXPECT_EQ(store->FindUpgradeTicket(ePlayerCarType::CarMercedes, eUpgradeType::Handling)->upgradeLevel(), 2);
    EXPECT_EQ(store->FindTicket<TicketCarUpgrade>("C4E")->upgradeLevel(), 0);
    EXPECT_EQ(SaveText::Date(store->RewardDate()), "01/02/2020 03:04:05") << "the first save's date is kept";

    ASSERT_TRUE(store->Save());
    nlohmann::json back = nlohmann::json::parse(SaveBytes());
    EXPECT_FALSE(back["Tickets"].contains("Z9")) << "ids outside the catalogue vanish";
    EXPECT_EQ(back["Reward Date"], "01/02/2020 03:04:05");
}

// A stored flag can switch equipped on but not off, so the catalogue's own True survives a stored
// False. The file has no currencies and no date, and its ticket is read all the same.
TEST_F(StoreSaveFileTest, AFalseEquipNeverClearsACatalogueEquip) {
    WriteSave(R"({"Key":")" + kKey + R"(","Tickets":{"C0":{"Equipped":"False","Quantity":"0","Car":"0"}}})");
    Store* store = MakeStore(EditedCatalogue([](StoreCatalogue& c) { c.cars[0].SetEquipped(true); }));
    EXPECT_TRUE(store->FindCarTicket(ePlayerCarType::CarPontiac)->Equipped());
}

// A valid file of another version or game is not damaged: it is kept under a name that says why,
// named with the save file in the warning, before the next save replaces it.
TEST_F(StoreSaveFileTest, AFileWithAnotherOrNoKeyIsKeptAsideBeforeTheNextSaveReplacesIt) {
    std::string otherKey = kKey;
    // Changes just the last character, and to one it surely was not: a final 1 becomes 2, anything
    // else becomes 1.
    otherKey.back() = otherKey.back() == '1' ? '2' : '1';
    // The tail of a save, closing brace of the whole object included; each case puts its own
    // beginning in front.
    const std::string holdings =
        R"("Currencies":{"coin":{"Stock":"5000"}},"Tickets":{"C5":{"Equipped":"True","Quantity":"1","Car":"5"}}})";
    const struct {
        const char* name;
        std::string bytes;
        const char* said;
        const char* named;
    } cases[] = {
        {"another key", R"({"Key":")" + otherKey + R"(",)" + holdings, "has another key",
         R"(store\.sav\.other-key-\d{8}-\d{6})"},
        {"a key that is no text", R"({"Key":7,)" + holdings, "has another key", R"(store\.sav\.other-key-\d{8}-\d{6})"},
        {"no key", "{" + holdings, "has no key", R"(store\.sav\.no-key-\d{8}-\d{6})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so the count of one below speaks for this case alone.
        // The list is complete before the first removal, so deleting does not disturb a running
        // directory walk.
        for (auto& f : AsideFiles()) fs::remove(f);
        WriteSave(c.bytes);
        LogCapture log;
        Store* store = MakeStore();
        // The holdings are well formed, yet none are taken: the 5,000 coins and car 5 stay in the
        // file.
        EXPECT_EQ(store->Coins(), 0.f);
        EXPECT_FALSE(store->FindCarTicket(ePlayerCarType::CarCamaro)->IsBought());
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(c.named))) << aside[0];
        EXPECT_EQ(iotest::ReadBytes(aside[0]), c.bytes) << "5,000 coins of another version are not thrown away";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.said));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, dir.SaveFile().string()));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, aside[0].string()));
        for (const LogCapture::Line& line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << "a valid file is not called damaged: " << line.text;

        ASSERT_TRUE(store->Save());
        EXPECT_EQ(nlohmann::json::parse(SaveBytes())["Key"], kKey);
        EXPECT_EQ(iotest::ReadBytes(aside[0]), c.bytes);
        // Gone before the next case writes its file, because a store saves once more when it is
        // destroyed.
        engine::DestroyImmediate(&store->gameObject());
    }
}

TEST_F(StoreSaveFileTest, ADamagedFileIsSetAsideIntactAndTheNextSaveWritesAFreshOne) {
    // The first text begins with a zero byte, so its length is given: two control bytes, seven
    // letters, the last byte and the literal's closing zero make 11. The third is valid JSON but
    // no object, and an empty file counts as damaged too.
    const std::string damaged[] = {
        std::string("\x00\x01garbage\xff", 11),
        R"({"Key":")" + kKey + R"(","Currencies":{"coin":{"Stock":"900")", // cut off mid-write
        "[\"" + kKey + "\"]",
        "",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        for (auto& f : AsideFiles()) fs::remove(f);
        WriteSave(bytes);
        LogCapture log;
        Store* store = MakeStore();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, dir.SaveFile().string()));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as"));
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(iotest::ReadBytes(aside[0]), bytes) << "the player's bytes are kept as they were";
        EXPECT_FALSE(fs::exists(dir.SaveFile())) << "moved, before anything could write over it";
        EXPECT_EQ(store->Coins(), 0.f);
        EXPECT_TRUE(store->FindCarTicket(ePlayerCarType::CarPontiac)->IsBought());

        // With the damaged file out of the way the path is free, so this save goes through, unlike
        // in the tests below where the file stays put.
        store->GainCoins(10);
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(nlohmann::json::parse(SaveBytes())["Currencies"]["coin"]["Stock"], "10");
        EXPECT_EQ(iotest::ReadBytes(aside[0]), bytes);
        engine::DestroyImmediate(&store->gameObject());
    }
}

// What is no regular file, or far too big to be ours, is left where it is and never saved over.
TEST_F(StoreSaveFileTest, ASavePathThatIsNoSmallFileIsLeftAloneAndNotSavedOver) {
    // Each setup would hurt a store that simply read the path: a directory has no bytes to give,
    // /dev/zero never ends, opening a fifo for reading waits for a writer, and the last file is
    // one byte over the limit. The store has to judge type and size first.
    const std::function<void()> setups[] = {
        [&] {
            // Also makes any parent folder that is not there yet, which the symlink and the fifo
            // below need.
            fs::create_directories(dir.SaveFile());
            iotest::WriteBytes(dir.SaveFile() / "inside", "data");
        },
        [&] { fs::create_symlink("/dev/zero", dir.SaveFile()); },
        [&] { ASSERT_EQ(::mkfifo(dir.SaveFile().c_str(), 0600), 0); },
        [&] { iotest::WriteBytes(dir.SaveFile(), std::string(Store::kSaveFileLimit + 1, ' ')); },
    };
    for (size_t i = 0; i < std::size(setups); ++i) {
        SCOPED_TRACE(i);
        setups[i]();
        // symlink_status looks at the link itself; status would follow it and report the device
        // behind it.
        const auto before = fs::symlink_status(dir.SaveFile()).type();
        LogCapture log;
        Store* store = MakeStore();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, dir.SaveFile().string()));
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_EQ(store->Coins(), 0.f);
        store->GainCoins(5);
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(fs::symlink_status(dir.SaveFile()).type(), before) << "left where it is";
        // Once the player moves it away, saving works again.
        fs::remove_all(dir.SaveFile());
        // The same store succeeds now, so the refusal is judged again at each save and does not
        // stick. The 5 coins gained before the refused save were kept in memory and are written
        // here.
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(nlohmann::json::parse(SaveBytes())["Currencies"]["coin"]["Stock"], "5");
        engine::DestroyImmediate(&store->gameObject());
        // The closing save has just put a regular file here. It must go, or the next
        // create_symlink or mkfifo would fail on a path already taken.
        fs::remove_all(dir.SaveFile());
    }
}

TEST_F(StoreSaveFileTest, ADamagedFileThatCannotBeMovedIsNeverSavedOver) {
    WriteSave("not json");
    LogCapture log;
    Store* store = nullptr;
    {
        // The rename aside is refused as a locked folder would refuse it.
        iotest::StepHook hook(iotest::FailStep(engine::AtomicFile::Step::MoveAside, EACCES));
        // Only the read at creation runs under the hook. The disk works again afterwards, so the
        // refused Save below is the store's own decision and not the injected error.
        store = MakeStore();
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be moved aside"));
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not saving over"));
    EXPECT_EQ(SaveBytes(), "not json");
    engine::DestroyImmediate(&store->gameObject());
    EXPECT_EQ(SaveBytes(), "not json") << "not at shutdown either";
}

TEST_F(StoreSaveFileTest, WithoutAFilesFolderReadAndSaveAreAbandoned) {
    Store* first = MakeStore();
    first->SetCoins(300);
    ASSERT_TRUE(first->Save());
    engine::DestroyImmediate(&first->gameObject());
    // Read after the first store has gone, so its closing save is already in these bytes.
    const std::string saved = SaveBytes();

    for (bool bridgeDown : {false, true}) {
        SCOPED_TRACE(bridgeDown ? "bridge down" : "no files folder");
        // Each pass takes away exactly one thing: first the files folder with the bridge up, then
        // the bridge with the folder available. The fixture's DataDir switches both back on when
        // it goes, so later tests are not affected.
        platform::JavaActivity::SetBridgeAvailable(!bridgeDown);
        platform::JavaActivity::SetFilesDirAvailable(bridgeDown);
        LogCapture log;
        Store* store = MakeStore();
        EXPECT_EQ(store->Coins(), 0.f) << "nothing was read";
        store->SetCoins(5);
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(store->Coins(), 5.f) << "state in memory unchanged";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "files folder"));
        engine::DestroyImmediate(&store->gameObject());
        // Compared after the store is destroyed, so its closing save is covered as well.
        EXPECT_EQ(SaveBytes(), saved);
    }
}

TEST_F(StoreSaveFileTest, ResetEmptiesEverythingAndTheFileSaysSo) {
    Store* store = MakeStore();
    store->SetCoins(999);
    store->FindCarTicket(ePlayerCarType::CarBugatti)->SetQuantity(1);
    TicketCarUpgrade* up = store->FindUpgradeTicket(ePlayerCarType::CarBugatti, eUpgradeType::Handling);
    up->SetQuantity(3);
    up->setUpgradeLevel(3);
    store->Equip(store->FindCarTicket(ePlayerCarType::CarBugatti));

    // Writes the file by itself: the test calls no Save before parsing it below. Even C0, which
    // the catalogue gives a quantity of 1, goes down to 0.
    store->resetStore();
    for (auto* t : store->Tickets()) EXPECT_EQ(t->Quantity(), 0.f) << t->Id();
    for (auto& u : store->Upgrades()) EXPECT_EQ(u.upgradeLevel(), 0) << u.Id();
    EXPECT_EQ(store->Coins(), 0.f);
    EXPECT_TRUE(store->FindCarTicket(ePlayerCarType::CarBugatti)->Equipped()) << "equip flags stay";

    nlohmann::json file = nlohmann::json::parse(SaveBytes());
    EXPECT_EQ(file["Currencies"]["coin"]["Stock"], "0");
    for (auto& [id, ticket] : file["Tickets"].items()) {
        EXPECT_EQ(ticket["Quantity"], "0") << id;
        // Car tickets have no level member; only upgrades carry one.
        if (ticket.contains("Upgrade Level")) {
            EXPECT_EQ(ticket["Upgrade Level"], "0") << id;
        }
    }
}

TEST(SaveTextTest, NumbersAndFlagsReadBack) {
    using J = JsonNode;
    struct Case {
        J leaf;
        float number;
        bool flag;
    } cases[] = {
        {J("12.5"), 12.5f, false}, {J(" 3 "), 3, false},   {J("+4"), 4, false},    {J("1e3"), 1000, false},
        {J("abc"), 0, false},      {J("12abc"), 0, false}, {J("nan"), 0, false},   {J(""), 0, false},
        {J(7), 7, false},          {J("True"), 0, true},   {J("true"), 0, true},   {J(true), 0, true},
        {J("False"), 0, false},    {J("yes"), 0, false},   {J(nullptr), 0, false},
    };
    // Every leaf is read both ways. A number must fill the whole text apart from spaces around it,
    // so " 3 " gives 3 but "12abc" gives 0 and not 12. A flag is true for "True", "true" or a JSON
    // true, and anything else here is false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaf.dump());
        EXPECT_EQ(SaveText::ToNumber(&c.leaf), c.number);
        EXPECT_EQ(SaveText::ToBool(&c.leaf), c.flag);
    }
    EXPECT_EQ(SaveText::ToNumber(nullptr), 0.f);
    EXPECT_EQ(SaveText::ToInt(nullptr), 0);
    J level("2.9");
    // The fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(SaveText::ToInt(&level), 2);
    // Numbers are written without an exponent even near the top of the float range, and must read
    // back equal. 0.1 has no exact binary form, so it shows that enough digits are written.
    for (float v : {0.f, 1.f, 0.1f, 123.25f, 400000.f, 16777216.f, 3.4e38f, -7.5f}) {
        J text(SaveText::Number(v));
        EXPECT_EQ(text.get<std::string>().find('e'), std::string::npos) << v;
        EXPECT_EQ(SaveText::ToNumber(&text), v) << text;
    }
    auto now = std::chrono::system_clock::now();
    auto back = SaveText::ParseDate(SaveText::Date(now));
    ASSERT_TRUE(back.has_value());
    // Compared as text because the text stops at whole seconds, while the clock's value is finer
    // and would not come back equal.
    EXPECT_EQ(SaveText::Date(*back), SaveText::Date(now));
    EXPECT_FALSE(SaveText::ParseDate("yesterday").has_value());
    EXPECT_FALSE(SaveText::ParseDate("01/02/2020 03:04:05 extra").has_value());
}

} // namespace
