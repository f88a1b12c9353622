/*
 * Checks when a game asks its player for a rating and what follows each answer, with a scripted
 * dialog, a recording link opener and a clock that moves when a test moves it. A prompt counts
 * uses in a record in the app data folder, and the tests reload that record to see what was kept.
 * The fixture points the process-wide folders and the opener at its own objects and resets them
 * afterwards. Plain tests cover the asking rule, the record's text form, the store address and the
 * dialog without a window.
 */
#include "GameTestSupport.h"
#include <online/rating/GameAppirater.h>
#include <online/rating/GameAppiraterPrompt.h>
#include <online/rating/linux/GameAppiraterSdlDialog.h>
#include <pf/UrlOpener.h>
#include <deque>

namespace
{

const int64_t DAY = GameAppiraterPrompt::SECONDS_PER_DAY;
const int64_t START = 1700000000;
// Shared by the tests of the fixture, so SetUp puts it back to START; a test lets time pass by
// adding to it.
int64_t s_now = START;

int64_t testClock() { return s_now; }

/** Answers each question with the next scripted answer (NO_ANSWER when none is left). */
class ScriptedDialog : public GameAppiraterDialog
{
public:
	std::deque<Answer> answers;
	int questions = 0;
	Texts lastTexts;

	Answer ask(const Texts& texts) override
	{
		++questions;
		lastTexts = texts;
		// An unscripted question still counts in questions, so a test can expect one without
		// giving an answer.
		if (answers.empty())
			return NO_ANSWER;
		const Answer answer = answers.front();
		answers.pop_front();
		return answer;
	}
};

// Keeps the addresses instead of opening them and reports success, so no browser starts during a
// test.
class RecordingOpener : public pf::UrlOpener
{
public:
	std::vector<std::string> urls;
	bool open(const lang::String& url) override
	{
		urls.push_back(url.c_str());
		return true;
	}
};

// Prompts get the addresses of dialog and the opener here; these are members, so they outlive the
// prompts that test bodies hold as locals.
class GameAppiraterTest : public ::testing::Test
{
protected:
	gametest::ScratchFolder scratch;
	std::string appDataDir;
	ScriptedDialog dialog;
	RecordingOpener opener;
	GameAppiraterSettings settings;

	void SetUp() override
	{
		// With an empty path the folder below would become "/appdata/" at the root of the file
		// system. A fatal failure here makes the test body be skipped.
		ASSERT_FALSE(scratch.path().empty());
		// The closing slash matters: file names are appended directly, as in appDataDir +
		// FILE_NAME.
		appDataDir = scratch.path() + "/appdata/";
		::mkdir(appDataDir.c_str(), 0700);
		io::AppDataInputStream::setRootPath(appDataDir.c_str());
		io::AppDataOutputStream::setRootPath(appDataDir.c_str());
		pf::UrlOpener::setCurrent(&opener);
		s_now = START;
		settings.appName = "Blocks";
		settings.appId = "12345";
		settings.version = "1.0";
		settings.storeUrlTemplate = "https://store.example/app/APP_ID?review=1";
		settings.multitasking = true;
	}

	void TearDown() override
	{
		// A prompt set by a test is a local of its body and is already destroyed here, so the
		// pointer must be dropped before another test can reach it.
		GameAppirater::setPrompt(nullptr);
		pf::UrlOpener::setCurrent(nullptr);
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
	}

	/** The prompt as the game would make it now, from the current settings. */
	GameAppiraterPrompt prompt() { return GameAppiraterPrompt(settings, &dialog, testClock); }

	/** Uses the game until it qualifies for a question: 21 uses over 3 days. */
	void qualify(GameAppiraterPrompt& p)
	{
		for (int i = 0; i < GameAppiraterPrompt::USES_UNTIL_PROMPT; ++i)
			p.appEnteredForeground(false);
		// The uses so far were made with questions forbidden and at the first moment; moving the
		// clock before the last use makes that one meet both conditions, so the question comes
		// exactly there.
		s_now += 3 * DAY;
		p.appEnteredForeground(true);
	}

	// Reads the record from the folder again, so expectations see what was stored and not what a
	// prompt holds in memory.
	GameAppiraterState saved() { return GameAppiraterState::load(); }
};

TEST(GameAppiraterRulesTest, AsksAfterThreeDaysAndMoreThanTwentyUsesUnlessAnsweredForThisVersion)
{
	// Each row that must not ask fails a single condition, and the pairs 3 and 2 days, 21 and 20
	// uses, 24 and 23 hours mark the exact borders.
	const struct
	{
		int64_t daysSinceFirstUse;
		int64_t uses;
		bool rated;
		bool declined;
		int64_t hoursSinceReminder; // -1: no reminder asked for
		bool asks;
	} cases[] = {
		{3, 21, false, false, -1, true}, {2, 21, false, false, -1, false}, {3, 20, false, false, -1, false},
		{30, 500, true, false, -1, false}, {30, 500, false, true, -1, false}, {30, 500, false, false, 23, false},
		{30, 500, false, false, 24, true}, {-5, 500, false, false, -1, false}, // the clock was set back
	};
	for (const auto& c : cases)
	{
		GameAppiraterState state = GameAppiraterState::startVersion("1.0", START);
		state.uses = c.uses;
		state.rated = c.rated;
		state.declined = c.declined;
		const int64_t now = START + c.daysSinceFirstUse * DAY;
		// For 23 hours the reminder lies 82800 seconds before now and still holds the question
		// back; at 24 hours, 86400 seconds, it no longer does.
		if (c.hoursSinceReminder >= 0)
			state.reminderRequestTime = now - c.hoursSinceReminder * 3600;
		EXPECT_EQ(c.asks, GameAppiraterPrompt::shouldAsk(state, now))
			<< c.daysSinceFirstUse << " days, " << c.uses << " uses, reminder " << c.hoursSinceReminder;
	}
}

TEST_F(GameAppiraterTest, LaunchesCountOnlyWithoutMultitaskingAndForegroundReturnsOnlyWithIt)
{
	for (bool multitasking : {true, false})
	{
		// Without removing the record, the second round would go on from the two uses of the first
		// and not start at zero.
		std::remove((appDataDir + GameAppiraterState::FILE_NAME).c_str());
		settings.multitasking = multitasking;
		GameAppiraterPrompt p = prompt();
		p.appLaunched(true);
		p.appEnteredForeground(true);
		p.appEnteredForeground(true);
		// With multitasking the launch is skipped and two returns count, giving 2; without it the
		// launch alone counts, giving 1.
		EXPECT_EQ(multitasking ? 2 : 1, saved().uses) << multitasking;
		EXPECT_EQ(START, saved().firstUseTime);
		EXPECT_EQ(lang::String("1.0"), saved().version);
	}
	EXPECT_EQ(0, dialog.questions);
}

TEST_F(GameAppiraterTest, RateNowOpensTheStorePageAndEndsTheQuestions)
{
	dialog.answers.push_back(GameAppiraterDialog::RATE);
	GameAppiraterPrompt p = prompt();
	p.appEnteredForeground(true);
	// The first use came before this jump, so the age condition is met from here on and the number
	// of uses alone decides: 1 + 19 = 20 is too few, the next one makes 21.
	s_now += 3 * DAY;
	for (int i = 0; i < 19; ++i)
		p.appEnteredForeground(true);
	EXPECT_EQ(0, dialog.questions) << "20 uses are not yet enough";
	p.appEnteredForeground(true);
	ASSERT_EQ(1, dialog.questions);
	EXPECT_EQ(lang::String("Rate Blocks"), dialog.lastTexts.title);
	EXPECT_EQ(lang::String("Rate Now"), dialog.lastTexts.rateButton);
	EXPECT_EQ(lang::String("Remind me later"), dialog.lastTexts.laterButton);
	EXPECT_EQ(std::vector<std::string>({"https://store.example/app/12345?review=1"}), opener.urls);
	EXPECT_TRUE(saved().rated);

	// Age and uses still qualify after 100 days, so the stored rated flag is what keeps the count
	// at 1.
	s_now += 100 * DAY;
	p.appEnteredForeground(true);
	EXPECT_EQ(1, dialog.questions);
}

TEST_F(GameAppiraterTest, DecliningEndsTheQuestionsUntilANewVersion)
{
	dialog.answers.push_back(GameAppiraterDialog::DECLINE);
	GameAppiraterPrompt p = prompt();
	qualify(p);
	ASSERT_EQ(1, dialog.questions);
	EXPECT_TRUE(saved().declined);
	s_now += 100 * DAY;
	p.appEnteredForeground(true);
	EXPECT_EQ(1, dialog.questions);
	EXPECT_TRUE(opener.urls.empty());

	// A prompt for another version drops the old record at its first use: declined is cleared,
	// uses restart at 1 and the first use is now. The age starts over too, which is why qualify
	// has to run again.
	settings.version = "1.1";
	GameAppiraterPrompt next = prompt();
	next.appEnteredForeground(true);
	EXPECT_FALSE(saved().declined);
	EXPECT_EQ(1, saved().uses);
	EXPECT_EQ(s_now, saved().firstUseTime);
	qualify(next);
	EXPECT_EQ(2, dialog.questions);
}

TEST_F(GameAppiraterTest, RemindMeLaterAsksAgainADayLaterAndNoAnswerAsksAgainAtOnce)
{
	dialog.answers = {GameAppiraterDialog::REMIND_LATER, GameAppiraterDialog::NO_ANSWER};
	GameAppiraterPrompt p = prompt();
	qualify(p);
	ASSERT_EQ(1, dialog.questions);
	EXPECT_EQ(s_now, saved().reminderRequestTime);

	// One second short of a day the reminder still holds; one more second makes the full day and
	// the question returns.
	s_now += DAY - 1;
	p.appEnteredForeground(true);
	EXPECT_EQ(1, dialog.questions);
	s_now += 1;
	p.appEnteredForeground(true);
	EXPECT_EQ(2, dialog.questions);
	// The second question got NO_ANSWER, which stores no new waiting time, so the very next use
	// asks again without the clock moving.
	p.appEnteredForeground(true);
	EXPECT_EQ(3, dialog.questions);
	EXPECT_TRUE(opener.urls.empty());
}

TEST_F(GameAppiraterTest, NeverAsksWithoutAStorePageOrWhenTheNoticeForbidsIt)
{
	settings.storeUrlTemplate = "";
	GameAppiraterPrompt p = prompt();
	qualify(p);
	EXPECT_EQ(0, dialog.questions);
	// Uses are counted even while no question can be asked, so the next prompt finds a record that
	// already qualifies.
	EXPECT_EQ(21, saved().uses);

	settings.storeUrlTemplate = "https://store.example/APP_ID";
	GameAppiraterPrompt allowed = prompt();
	// The record qualifies, but false forbids a question at this moment; it is put off and not
	// lost, as the next call shows.
	allowed.appEnteredForeground(false);
	EXPECT_EQ(0, dialog.questions);
	allowed.appEnteredForeground(true);
	EXPECT_EQ(1, dialog.questions);
}

TEST_F(GameAppiraterTest, TheGlueTellsThePromptOfLaunchesAndForegroundReturnsAllowingAQuestion)
{
	// Makes launches the counted event, so the 20 calls of appStarted give 20 uses and the return
	// to the foreground adds none; the launch after it is the 21st.
	settings.multitasking = false;
	GameAppiraterPrompt p = prompt();
	GameAppirater::setPrompt(&p);
	for (int i = 0; i < GameAppiraterPrompt::USES_UNTIL_PROMPT; ++i)
		GameAppirater::appStarted();
	s_now += 3 * DAY;
	GameAppirater::appBecameActive();
	EXPECT_EQ(0, dialog.questions) << "no use counted, but the prompt was told";
	GameAppirater::appStarted();
	EXPECT_EQ(1, dialog.questions);
}

TEST_F(GameAppiraterTest, AnUnreadableOrGarbledRecordStartsAfreshAndAnUnwritableFolderIsNoError)
{
	// The explicit length carries the text past the embedded zero byte, where a plain C string
	// would end. One use afterwards means that nothing was taken over from it.
	gametest::writeFile(appDataDir + GameAppiraterState::FILE_NAME, std::string("\x01\xff=\n=\n\0uses=99", 13));
	GameAppiraterPrompt p = prompt();
	p.appEnteredForeground(true);
	EXPECT_EQ(1, saved().uses);

	io::AppDataInputStream::setRootPath((scratch.path() + "/missing/\x01/").c_str());
	// Folders cannot be created under /proc, so the write fails whatever rights the test runs
	// with.
	io::AppDataOutputStream::setRootPath("/proc/no-such-folder/");
	EXPECT_NO_THROW(p.appEnteredForeground(true));
	EXPECT_EQ(0, GameAppiraterState::load().uses);
}

TEST(GameAppiraterStateTest, TheRecordReadsBackAndBadFieldsKeepTheirFreshValues)
{
	// The line break in the version must not become a line of its own in the record, or it would
	// read back as rated=1. It comes back as a space and rated stays false.
	GameAppiraterState state = GameAppiraterState::startVersion("2.0\nrated=1", 123);
	state.uses = 45;
	state.declined = true;
	state.reminderRequestTime = 678;
	const GameAppiraterState back = GameAppiraterState::parse(state.format());
	EXPECT_EQ(lang::String("2.0 rated=1"), back.version);
	EXPECT_EQ(123, back.firstUseTime);
	EXPECT_EQ(45, back.uses);
	EXPECT_FALSE(back.rated);
	EXPECT_TRUE(back.declined);
	EXPECT_EQ(678, back.reminderRequestTime);

	// Covers a negative number, trailing letters, a number too large for 64 bits and a line
	// without "=". Each leaves its field at the fresh value, while the good version line is still
	// read, without its carriage return.
	const GameAppiraterState bad = GameAppiraterState::parse(
		"uses=-3\r\nfirstUseTime=12x\nreminderRequestTime=99999999999999999999999\nrated\nversion=3\r\n");
	EXPECT_EQ(0, bad.uses);
	EXPECT_EQ(0, bad.firstUseTime);
	EXPECT_EQ(0, bad.reminderRequestTime);
	EXPECT_FALSE(bad.rated);
	EXPECT_EQ(lang::String("3"), bad.version);
}

TEST(GameAppiraterSettingsTest, TheStorePageTakesTheIdentifierForEveryPlaceholder)
{
	GameAppiraterSettings settings;
	// The identifier contains the placeholder itself, so inserted text must not be searched again;
	// otherwise APP_ID7 would grow to APP_ID77 and further.
	settings.appId = "APP_ID7";
	settings.storeUrlTemplate = "https://s.example/APP_ID/x?id=APP_ID";
	EXPECT_EQ(lang::String("https://s.example/APP_ID7/x?id=APP_ID7"), settings.storePageUrl());
	EXPECT_TRUE(GameAppiraterSettings().multitasking);
	EXPECT_EQ(0, GameAppiraterSettings().storeUrlTemplate.length());
}

TEST(GameAppiraterSdlDialogTest, WithoutAWindowThereIsNoOneToAskAndNoAnswer)
{
	GameAppiraterSdlDialog dialog;
	GameAppiraterDialog::Texts texts;
	texts.title = "t";
	EXPECT_EQ(GameAppiraterDialog::NO_ANSWER, dialog.ask(texts));
}

} // namespace
