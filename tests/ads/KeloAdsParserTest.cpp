/*
 * Hands '#'-separated answer texts to the exchange's LoadRemoteConfig and checks what comes out in
 * the manager's settings, in the shared preferences and in the completion marks. An answer starts
 * with "257" and goes on with keywords, each followed by its own values, so what a token means
 * depends on what was read before it. Two passes go over the answer: the first looks for the
 * country and chartboost keywords at every position, the second walks from keyword to keyword.
 * Settings belong to one manager, while the preferences and the priority lists are static and
 * shared. Tests that need untouched settings therefore ask the world for another manager.
 */
#include "ads/AdsTestSupport.h"

#include <climits>
#include <random>

using namespace adstest;

namespace {

// Members are built in the order they are declared, so install exists before world and is
// destroyed after it. Several calls of Parse in one test go to the same manager, and what an
// earlier answer set stays unless a later one replaces it.
class KeloAdsParserTest : public ::testing::Test {
protected:
    // The answer parsed into the manager's settings and the shared preferences.
    void Parse(const std::string& answer) { ExchangeOf(m()).LoadRemoteConfig(CleanInstall::Prefs(), answer); }
    KeloAdsManager& m() { return *world.manager; }
    // The default of -99 stands for a key that was not stored; a test that expects -99 is checking
    // that nothing was written under that key.
    static int StoredInt(const char* key, int def = -99) { return CleanInstall::Prefs()->getInt(key, def); }
    static std::string StoredText(const char* key) { return CleanInstall::Prefs()->getString(key, "<none>"); }

    CleanInstall install;
    AdsWorld world;
};

TEST_F(KeloAdsParserTest, SetPropSetsTheFieldAndStoresTheKeyAsSent) {
    Parse("257#SETPROP#enable_ads#0");
    EXPECT_EQ(SettingsOf(m()).adsEnabled, 0);
    EXPECT_EQ(StoredInt("enable_ads"), 0);
    EXPECT_EQ(StoredInt("remote_config_result"), 1);
    EXPECT_EQ(StoredInt("remote_config_success"), 1);
    EXPECT_EQ(ExchangeOf(m()).adsServerRequestCompleted(), 1);

    // Another letter case sets the field, but is stored as sent, where the next start's cache read misses it.
    Parse("257#SetProp#AD_REPEAT_WIN#4#SETPROP#splash_crosspromotion_enabled#1");
    // The keyword itself may also come in another letter case: "SetProp" is read like "SETPROP",
    // and one answer may carry several of them.
    EXPECT_EQ(SettingsOf(m()).adRepeatWin, 4);
    EXPECT_EQ(StoredInt("AD_REPEAT_WIN"), 4);
    EXPECT_EQ(StoredInt("ad_repeat_win"), -99);
    // Any other key is stored for the game to read and sets no field.
    EXPECT_EQ(StoredInt("splash_crosspromotion_enabled"), 1);
    // The server's "ad_after_conset" sets the field; the cache reads "ad_after_consent".
    Parse("257#SETPROP#ad_after_conset#1");
    EXPECT_EQ(SettingsOf(m()).adAfeterConsent, 1);
    EXPECT_EQ(StoredInt("ad_after_consent"), -99);
}

TEST_F(KeloAdsParserTest, EveryRecognisedKeySetsItsField) {
    // The keys come from the parser's own table, so a row added there is tested without a change
    // here. k.field is a pointer to a member, which ties the key to the field that has to change.
    for (const auto& k : Marlo::KeloAds::KeloSettings::SetPropKeys()) {
        SCOPED_TRACE(k.key);
        Parse(std::string("257#SETPROP#") + k.key + "#7345");
        EXPECT_EQ(SettingsOf(m()).*k.field, 7345);
        EXPECT_EQ(StoredInt(k.key), 7345);
    }
}

TEST_F(KeloAdsParserTest, SetStringPropTextsAndTheirFields) {
    // Only '#' separates tokens, so blanks, colons, '&', '=' and ';' reach the field or the
    // preferences unchanged.
    Parse("257#SETSTRINGPROP#server_time#2026-12-23 10:00:00#SETSTRINGPROP#Feedback_Subject#Hi there"
          "#SETSTRINGPROP#feedback_email#a@b.example#SETSTRINGPROP#cross_promotion_referrer#&r=1"
          "#SETSTRINGPROP#splash_crosspromotion_ad_order#TK7;VN4");
    EXPECT_EQ(SettingsOf(m()).serverTime, "2026-12-23 10:00:00");
    EXPECT_EQ(m().GetUtcServerTime(), "2026-12-23 10:00:00");
    EXPECT_EQ(SettingsOf(m()).feedbackSubject, "Hi there");
    EXPECT_EQ(StoredText("Feedback_Subject"), "Hi there");
    EXPECT_EQ(SettingsOf(m()).feedbackEmail, "a@b.example");
    EXPECT_EQ(SettingsOf(m()).crossPromotionReferrer, "&r=1");
    EXPECT_EQ(StoredText("splash_crosspromotion_ad_order"), "TK7;VN4");
}

TEST_F(KeloAdsParserTest, TooShortOrWrongStartIsNotAccepted) {
    // The refused texts either have fewer than five characters or do not begin with "257". For
    // example, "2570" starts correctly but is only four characters long.
    for (const char* body : {"25#x", "2570", "", "258#SETPROP#enable_ads#0", "abc#SETPROP#enable_ads#0"})
        EXPECT_FALSE(Marlo::KeloAds::KeloServerExchange::IsAcceptedAnswer(body)) << body;
    // Five characters are enough, as "257#x" shows, and the '#' need not follow "257" directly:
    // "25712#..." is accepted too.
    for (const char* body : {"257#x", "25712#SETPROP#enable_ads#0", "257##"})
        EXPECT_TRUE(Marlo::KeloAds::KeloServerExchange::IsAcceptedAnswer(body)) << body;
}

TEST_F(KeloAdsParserTest, CountryCodesOfThreeOrMoreCharactersAreStoredAsNone) {
    // The cases share one manager and one set of preferences, so "USA" also shows that "none"
    // replaces the "US" stored just before. The last case finds the keyword behind a SETPROP.
    const struct {
        const char* answer;
        const char* stored;
    } cases[] = {{"257#IPCOUNTRY#US", "US"},
                 {"257#IPCOUNTRY#USA", "none"},
                 {"257#ipcountry#d", "d"},
                 {"257#SETPROP#x#1#IPCOUNTRY#ES", "ES"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Parse(c.answer);
        EXPECT_EQ(StoredText("country_code"), c.stored);
        // No case expects "xx", so getting it back would mean that the argument was returned in
        // place of the stored code.
        EXPECT_EQ(m().GetCountry("xx"), c.stored);
    }
}

TEST_F(KeloAdsParserTest, NetworkListsKeepTheirOrderAndKeywordsGoOn) {
    // The number after the keyword says how many names follow: 3 takes a, b and c, and reading
    // goes on at SETPROP. In the field each name is followed by '#', the last one included.
    Parse("257#dip#3#a#b#c#SETPROP#first_rate#2");
    EXPECT_EQ(SettingsOf(m()).fullScreenAdsDisplayPriority, "a#b#c#");
    EXPECT_EQ(SettingsOf(m()).firstRate, 2);
    // The spelling "diplay" is part of the stored key, and the read must use exactly the same one.
    EXPECT_EQ(StoredText("diplay_interstitial_priority"), "a#b#c#");
    // No Wi-Fi list came: the plain one serves for it too, and is stored so.
    EXPECT_EQ(SettingsOf(m()).fullScreenAdsDisplayPriorityWiFi, "a#b#c#");
    EXPECT_EQ(StoredText("diplay_interstitial_priority_wifi"), "a#b#c#");
    EXPECT_EQ(KeloAdsManager::adsPriority, (std::vector<std::string>{"a", "b", "c"}));
    // The answer has no dip_moregames list, yet this list is filled with five names in a fixed
    // order.
    EXPECT_EQ(KeloAdsManager::adsPriorityMoreGames,
              (std::vector<std::string>{"applifier", "heyzap", "admob", "startapp", "facebook"}));
}

TEST_F(KeloAdsParserTest, EveryListKeywordHasItsFieldAndKey) {
    using S = Marlo::KeloAds::KeloSettings;
    const struct {
        const char* keyword;
        std::string S::*field;
        const char* key;
    } lists[] = {
        {"dip", &S::fullScreenAdsDisplayPriority, "diplay_interstitial_priority"},
        {"dipwifi", &S::fullScreenAdsDisplayPriorityWiFi, "diplay_interstitial_priority_wifi"},
        {"dip_moregames", &S::dipMoreGames, "dip_moregames"},
        {"dip_timer", &S::dipTimer, "dip_timer"},
        {"dip_loaded", &S::dipLoaded, "dip_loaded"},
        {"dip_ingame", &S::dipInGame, "dip_ingame"},
        {"dip_exit", &S::dipExit, "dip_exit"},
        {"dip_getcoins", &S::dipGetCoins, "dip_getcoins"},
        {"drp", &S::drp, "display_rewarded_priority"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.keyword);
        // The second name contains the keyword, so the expected text differs from row to row and a
        // list that lands in another row's field is noticed. For "drp" the answer is
        // "257#drp#2#x1#drp_2" and the field becomes "x1#drp_2#".
        Parse(std::string("257#") + l.keyword + "#2#x1#" + l.keyword + "_2");
        EXPECT_EQ(SettingsOf(m()).*l.field, std::string("x1#") + l.keyword + "_2#");
        EXPECT_EQ(StoredText(l.key), SettingsOf(m()).*l.field);
    }
    // A Wi-Fi list of its own is kept, and the plain list does not overwrite it.
    KeloAdsManager* fresh = world.MakeManager();
    // The manager used in the loop already holds a Wi-Fi list, so a new one takes this answer. The
    // Wi-Fi list comes first here, which lets the test see whether the plain list after it
    // replaces it.
    ExchangeOf(*fresh).LoadRemoteConfig(CleanInstall::Prefs(), "257#dipwifi#1#w#dip#1#p");
    EXPECT_EQ(SettingsOf(*fresh).fullScreenAdsDisplayPriorityWiFi, "w#");
    EXPECT_EQ(SettingsOf(*fresh).fullScreenAdsDisplayPriority, "p#");
    EXPECT_EQ(KeloAdsManager::adsPriority, (std::vector<std::string>{"p"})) << "not on Wi-Fi: the plain list";
    // Empty tokens count as positions: a list of zero names, empty tokens between keywords.
    Parse("257##dip#0##rewardhours#6###p2_chartboost#0");
    // A count of 0 takes no names and replaces the list left by the loop with an empty text. The
    // empty token after it is then passed over as a position of its own.
    EXPECT_EQ(SettingsOf(m()).fullScreenAdsDisplayPriority, "");
    // The keyword and the stored key differ here: "rewardhours" is kept under "NR_repeatHours".
    EXPECT_EQ(StoredInt("NR_repeatHours"), 6);
    EXPECT_EQ(SettingsOf(m()).p2Chartboost, 0);
    EXPECT_EQ(StoredInt("p2_chartboost"), 0);
}

TEST_F(KeloAdsParserTest, CrossPromotionListBecomesTheLibrarysGamesList) {
    EXPECT_EQ(m().GetCrossPromotionAds(), "") << "empty until the server answered";
    // The count is in games, not tokens: 2 games take four tokens, a link and a picture for each.
    Parse("257#crosspromotion#2#L1#I1#L2#I2");
    // The answer sends no referrer, so the one already in the settings is used. It is added to the
    // links when the games list is built, while the received text is kept without it.
    const std::string ref = SettingsOf(m()).crossPromotionReferrer;
    EXPECT_EQ(SettingsOf(m()).crossPromotionString, "2#L1#I1#L2#I2#");
    EXPECT_EQ(StoredText("cross_promotion_string"), "2#L1#I1#L2#I2#");
    // This has to be an ASSERT, because the lines below index into the list.
    ASSERT_EQ(ExchangeOf(m()).crossPromotion().ads().size(), 2u);
    EXPECT_EQ(ExchangeOf(m()).crossPromotion().ads()[0].Link(), "L1" + ref);
    EXPECT_EQ(ExchangeOf(m()).crossPromotion().ads()[0].ImageUrl(), "I1");
    EXPECT_EQ(ExchangeOf(m()).crossPromotion().ads()[1].Link(), "L2" + ref);
    EXPECT_EQ(m().GetCrossPromotionAds(), "2#L1" + ref + "#I1#L2" + ref + "#I2#");
}

TEST_F(KeloAdsParserTest, CrossPromotionLeavesOutHalfEntriesAndNeedsTheSwitch) {
    // The three pairs are (L1, empty), (L2, I2) and (empty, I3). Empty tokens keep their place, so
    // the pairs do not shift and only the middle one is complete.
    Parse("257#crosspromotion#3#L1##L2#I2##I3");
    ASSERT_EQ(ExchangeOf(m()).crossPromotion().ads().size(), 1u) << "entries without link or picture are left out";
    EXPECT_EQ(ExchangeOf(m()).crossPromotion().ads()[0].ImageUrl(), "I2");

    KeloAdsManager* off = world.MakeManager();
    ExchangeOf(*off).LoadRemoteConfig(CleanInstall::Prefs(),
                                      "257#SETPROP#cross_promotion_enabled#0#crosspromotion#1#L#I");
    EXPECT_TRUE(ExchangeOf(*off).crossPromotion().ads().empty());
    EXPECT_EQ(off->GetCrossPromotionAds(), "");
    EXPECT_EQ(SettingsOf(*off).crossPromotionString, "1#L#I#") << "still received and stored";
}

// The clock hook is static and belongs to no single manager, so it is set back to null before the
// last part of the test.
TEST_F(KeloAdsParserTest, OneTimeDrawsAreMadeOnceAndLiveInTheCache) {
    // r = 42: a value of at least 42 draws 0, below it 1.
    Marlo::KeloAds::KeloServerExchange::DrawClockMilliseconds = [] { return 1742; };
    // The clock value 1742 gives r = 42, its last two digits. P1 has 42, which is not below r, and
    // draws 0; P2 with 41 and P3 with -5 are below r and draw 1.
    Parse("257#P1#42#P2#41#P3#-5");
    EXPECT_EQ(SettingsOf(m()).useP1, 0);
    EXPECT_EQ(SettingsOf(m()).useP2, 1);
    EXPECT_EQ(SettingsOf(m()).useP3, 1);
    EXPECT_EQ(StoredInt("use_p1"), 0);
    EXPECT_EQ(StoredInt("use_p2"), 1);
    // Drawn already: the next answer changes nothing.
    Parse("257#P1#50#P2#99#p3#99");
    EXPECT_EQ(SettingsOf(m()).useP1, 0);
    // A new draw with 99 would give 0, so the 1 that is still here proves that none was made. The
    // same holds for P3, whose keyword comes in lower case this time.
    EXPECT_EQ(SettingsOf(m()).useP2, 1);
    EXPECT_EQ(SettingsOf(m()).useP3, 1);
    EXPECT_EQ(StoredInt("use_p2"), 1);
    // Any clock: 99 and above always draw 0, below 0 always 1.
    Marlo::KeloAds::KeloServerExchange::DrawClockMilliseconds = nullptr;
    KeloAdsManager* fresh = world.MakeManager();
    ExchangeOf(*fresh).LoadRemoteConfig(CleanInstall::Prefs(), "257#P1#99#P2#-1");
    EXPECT_EQ(SettingsOf(*fresh).useP1, 0);
    EXPECT_EQ(SettingsOf(*fresh).useP2, 1);
    // -1 means not drawn yet: this answer carries no P3.
    EXPECT_EQ(SettingsOf(*fresh).useP3, -1);
}

TEST_F(KeloAdsParserTest, AStringPropWhoseTextIsAKeywordIsReadAsThatKeywordInTheSameStep) {
    // Reading the key and its text leaves the position on the text. The list checks that follow in
    // the same step then find "dip" there and take the count 2 and both names.
    Parse("257#SETSTRINGPROP#label#dip#2#n1#n2");
    EXPECT_EQ(StoredText("label"), "dip");
    EXPECT_EQ(SettingsOf(m()).fullScreenAdsDisplayPriority, "n1#n2#");
    // The value of "SETSTRINGPROP" is not looked at by the checks that come before it in the step.
    Parse("257#SETSTRINGPROP#label#SETPROP#enable_ads#0");
    EXPECT_EQ(StoredText("label"), "SETPROP");
    EXPECT_EQ(SettingsOf(m()).adsEnabled, 1) << "the next step starts at \"enable_ads\"";
    // Country and chartboost are keywords of the first pass only.
    Parse("257#SETSTRINGPROP#note#IPCOUNTRY#FR");
    EXPECT_EQ(StoredText("country_code"), "FR") << "the first pass sees every position";
}

TEST_F(KeloAdsParserTest, FaultsKeepWhatWasReadBeforeThem) {
    // Every answer begins with a valid ad_repeat_win of 2, followed by one fault. What was read
    // before the fault stays, in the settings as well as in the preferences; nothing is rolled
    // back. With the huge count, two tokens per game would come to 4294967294, more than an int
    // can hold.
    const struct {
        const char* answer;
        const char* why;
    } faults[] = {
        {"257#SETPROP#ad_repeat_win#2#SETPROP#ad_repeat_die", "a value runs past the end"},
        {"257#SETPROP#ad_repeat_win#2#SETPROP#ad_repeat_die#three", "not a number"},
        {"257#SETPROP#ad_repeat_win#2#SETPROP#ad_repeat_die#99999999999", "out of range"},
        {"257#SETPROP#ad_repeat_win#2#dip#4#a#b", "a list longer than the answer"},
        {"257#SETPROP#ad_repeat_win#2#dip#x#a", "a list without a count"},
        {"257#SETPROP#ad_repeat_win#2#crosspromotion#2#L1#I1#L2", "games past the end"},
        {"257#SETPROP#ad_repeat_win#2#crosspromotion#2147483647#L#I", "a huge count"},
        {"257#SETPROP#ad_repeat_win#2#P1", "a draw without a value"},
        {"257#SETPROP#ad_repeat_win#2#SETSTRINGPROP#k", "a text without its value"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.why);
        KeloAdsManager* fresh = world.MakeManager();
        // The log is emptied for each case, so that a message from an earlier fault cannot satisfy
        // the check below.
        world.log.Clear();
        ExchangeOf(*fresh).LoadRemoteConfig(CleanInstall::Prefs(), f.answer);
        EXPECT_EQ(SettingsOf(*fresh).adRepeatWin, 2);
        EXPECT_EQ(SettingsOf(*fresh).adRepeatDie, 0);
        EXPECT_EQ(StoredInt("ad_repeat_win"), 2);
        // A faulty answer still counts as a completed request.
        EXPECT_EQ(ExchangeOf(*fresh).adsServerRequestCompleted(), 1);
        EXPECT_TRUE(world.log.Contains("Kelo-Ads answer of the ads server: "));
    }
    // The first pass has faults of its own and the second pass still runs.
    KeloAdsManager* fresh = world.MakeManager();
    // "yes" is not a number, so the first pass stops there and p2Chartboost keeps its 1. That
    // first_rate is set shows the second pass ran over the same answer.
    ExchangeOf(*fresh).LoadRemoteConfig(CleanInstall::Prefs(), "257#SETPROP#first_rate#3#p2_chartboost#yes");
    EXPECT_EQ(SettingsOf(*fresh).firstRate, 3);
    EXPECT_EQ(SettingsOf(*fresh).p2Chartboost, 1);
}

TEST_F(KeloAdsParserTest, IntegersMayCarryASignAndBlanks) {
    // A blank before the number and a line end after it are both tolerated, so " 3\r\n" reads as
    // 3.
    Parse("257#SETPROP#ad_repeat_play#-1#SETPROP#ad_repeat_win# 3\r\n");
    EXPECT_EQ(SettingsOf(m()).adRepeatPlay, -1);
    EXPECT_EQ(SettingsOf(m()).adRepeatWin, 3);
    // -2147483648 is the smallest int and must still be accepted; the range check may not cut off
    // the limit itself.
    Parse("257#SETPROP#ad_repeat_die#+2#SETPROP#first_rate#-2147483648");
    EXPECT_EQ(SettingsOf(m()).adRepeatDie, 2);
    EXPECT_EQ(SettingsOf(m()).firstRate, INT_MIN);
}

TEST_F(KeloAdsParserTest, AnOversizedAnswerIsReadToItsEnd) {
    std::string answer = "257";
    // Each round adds three tokens, 60000 in all, before the long list begins.
    for (int i = 0; i < 20000; ++i) answer += "#SETPROP#k" + std::to_string(i) + "#" + std::to_string(i);
    answer += "#dip#50000";
    for (int i = 0; i < 50000; ++i) answer += "#n";
    answer += "#SETPROP#enable_ads#0";
    Parse(answer);
    EXPECT_EQ(StoredInt("k19999"), 19999);
    // 50000 names of one letter, each followed by '#', make 100000 characters.
    EXPECT_EQ(SettingsOf(m()).fullScreenAdsDisplayPriority.size(), 100000u);
    // This property stands behind everything else, so it is set only if the parser got through the
    // whole list and resumed at the right token.
    EXPECT_EQ(SettingsOf(m()).adsEnabled, 0);
}

// Many random and mutated answers: none may crash, and every one is parsed to the end with the
// completion marks set. The seed is fixed so a failure can be replayed.
TEST_F(KeloAdsParserTest, RandomAndMutatedAnswersNeverBreakTheParser) {
    // The generator yields the same numbers everywhere, but how uniform_int_distribution maps them
    // is up to the standard library, so a replay needs the same library.
    std::mt19937 rng(20261223);
    // Keywords and property names are mixed with numbers at and beyond the int limits, empty and
    // blank tokens, and bytes that are not valid UTF-8. The word "#" adds two empty tokens, since
    // it is joined with another '#'.
    const std::vector<std::string> words = {"SETPROP",
                                            "SETSTRINGPROP",
                                            "P1",
                                            "P2",
                                            "P3",
                                            "dip",
                                            "dipwifi",
                                            "dip_moregames",
                                            "dip_timer",
                                            "dip_loaded",
                                            "dip_ingame",
                                            "dip_exit",
                                            "dip_getcoins",
                                            "drp",
                                            "rewardhours",
                                            "crosspromotion",
                                            "IPCOUNTRY",
                                            "p2_chartboost",
                                            "enable_ads",
                                            "first_rate",
                                            "ad_repeat_play",
                                            "0",
                                            "1",
                                            "-1",
                                            "2",
                                            "3",
                                            "999999999999",
                                            "2147483647",
                                            "-2147483648",
                                            "",
                                            " ",
                                            "abc",
                                            "257",
                                            "\xff\xfe",
                                            "%00",
                                            "#",
                                            "US",
                                            "USA",
                                            "L",
                                            "I"};
    const std::vector<std::string> seeds = {"257#SETPROP#enable_ads#0", "257#dip#3#a#b#c#SETPROP#first_rate#2",
                                            "257#crosspromotion#2#L1#I1#L2#I2", "257#IPCOUNTRY#US#P1#50"};
    // Gives an index from 0 to n - 1. n must not be 0, because n - 1 would wrap around to the
    // largest size_t.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 1500; ++round) {
        std::string answer;
        // Even rounds build an answer from random words, odd rounds damage a valid one.
        if (round % 2 == 0) {
            answer = "257";
            // Between 0 and 39 tokens; with 0 the answer is the bare "257".
            const size_t tokens = pick(40);
            for (size_t t = 0; t < tokens; ++t) answer += "#" + words[pick(words.size())];
        } else {
            answer = seeds[pick(seeds.size())];
            const size_t edits = 1 + pick(6);
            // Cutting or erasing can leave the answer empty, and pick(0) is not allowed, so the
            // edits end there.
            for (size_t e = 0; e < edits && !answer.empty(); ++e) {
                const size_t at = pick(answer.size());
                switch (pick(4)) {
                case 0: answer.erase(at, 1 + pick(4)); break;
                case 1: answer.insert(at, "#" + words[pick(words.size())]); break;
                // Any byte may be written, a zero byte or another '#' included; std::string
                // carries zero bytes along like other characters.
                case 2: answer[at] = static_cast<char>(pick(256)); break;
                default: answer.resize(at); break;
                }
            }
        }
        // A new manager for each round, so that the marks checked below cannot be left over from
        // the round before.
        KeloAdsManager* fresh = world.MakeManager();
        // Every tenth answer also goes to the shared preferences (each write reaches the disk).
        ExchangeOf(*fresh).LoadRemoteConfig(round % 10 == 0 ? CleanInstall::Prefs() : nullptr, answer);
        // An edit may have damaged the leading "257", and the marks are expected even then. ASSERT
        // ends the test at the first failure and prints the answer that caused it.
        ASSERT_EQ(ExchangeOf(*fresh).adsServerRequestCompleted(), 1) << answer;
        ASSERT_TRUE(ExchangeOf(*fresh).requestCompleted()) << answer;
    }
}

} // namespace
