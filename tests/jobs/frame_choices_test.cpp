// The rules of the conversion's choices that need no file: frame lists and which
// frames they select, the step, the times of a slideshow, SOURCE_DATE_EPOCH, and
// the names of one PDF per GIF.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "jobs/date_policy.h"
#include "jobs/each_output.h"
#include "jobs/frame_choices.h"

namespace tarnwell::jobs {
namespace {

struct TListCase {
  const char* Text;
  // Empty: the list is read, as these ranges; else the problem that is named.
  std::vector<TFrameRange> Ranges;
  const char* Problem = "";
};

TEST(FrameLists, AreReadOrRefusedNamingTheItem) {
  const TListCase cases[] = {
      {"1", {{1, 1}}},
      {"1,4-6,10-", {{1, 1}, {4, 6}, {10, std::nullopt}}},
      {" 2 , 3-3 ,7 - 8", {{2, 2}, {3, 3}, {7, 8}}},
      {"5,1", {{5, 5}, {1, 1}}},
      {"3-1", {}, "the range 3-1 runs backwards"},
      {"0", {}, "frame 0: frames are counted from 1"},
      {"2,0-4", {}, "frame 0: frames are counted from 1"},
      {"a", {}, "\"a\" is not a frame number or range"},
      {"1,b-3", {}, "\"b-3\" is not a frame number or range"},
      {"-5", {}, "\"-5\" is not a frame number or range"},
      {"1-2-3", {}, "\"1-2-3\" is not a frame number or range"},
      {"+1", {}, "\"+1\" is not a frame number or range"},
      {"", {}, "the list is empty"},
      {"  ", {}, "the list is empty"},
      {"1,,3", {}, "an item of the list is empty"},
      {"1,", {}, "an item of the list is empty"},
      {"99999999999", {}, "\"99999999999\": the frame number is too large"},
  };
  // Each case is checked both ways. The problem text must match exactly, with "" for a list that
  // reads. The parser must also agree with that verdict, by returning ranges or by throwing.
  for (const TListCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Refusals quote only the offending item, such as "b-3" out of "1,b-3", not the whole list.
    EXPECT_EQ(FrameListProblem(c.Text), c.Problem);
    if (std::string(c.Problem).empty()) {
      EXPECT_EQ(ParseFrameList(c.Text), c.Ranges);
      // Written back, the list reads as the same ranges.
      EXPECT_EQ(ParseFrameList(FrameListText(c.Ranges)), c.Ranges);
    } else {
      // A refused list must also throw EFrameChoiceError from ParseFrameList. Reporting a problem
      // alone is not enough.
      EXPECT_THROW(ParseFrameList(c.Text), EFrameChoiceError);
    }
  }
  // The written form drops spaces and keeps the list's order. A single frame prints as one number,
  // not "1-1", and an open end prints as a trailing dash.
  EXPECT_EQ(FrameListText({{1, 1}, {4, 6}, {10, std::nullopt}}), "1,4-6,10-");
}

struct TSelectionCase {
  const char* Name;
  const char* List;  // "" for every frame
  int Every;
  int FrameCount;
  std::vector<int> Selected;  // 0-based
  // The items of the list that reach no frame, in the list's own text, or "" when each item
  // reaches one.
  const char* PastTheEnd;
};

TEST(FrameLists, SelectEachFileFramesOnceInFrameOrder) {
  // Traced: "1,4-6,10-" on 5 frames gives 0, 3, 4 and reports "10-" as reaching nothing. "5,1-3,2"
  // on 6 frames gives each frame once, sorted. The step counts within the selection, so "2-9"
  // every 3 gives frames 2, 5 and 8, that is 1, 4 and 7.
  const TSelectionCase cases[] = {
      {"every frame", "", 1, 4, {0, 1, 2, 3}, ""},
      {"ranges", "1,4-6,10-", 1, 12, {0, 3, 4, 5, 9, 10, 11}, ""},
      {"open end past the last", "1,4-6,10-", 1, 5, {0, 3, 4}, "10-"},
      {"a range cut at the last frame", "2-20", 1, 3, {1, 2}, ""},
      {"nothing reached", "7,9-12", 1, 5, {}, "7,9-12"},
      {"overlaps and order", "5,1-3,2", 1, 6, {0, 1, 2, 4}, ""},
      {"every second of every frame", "", 2, 7, {0, 2, 4, 6}, ""},
      {"every third of a list", "2-9", 3, 10, {1, 4, 7}, ""},
      {"a step longer than the list", "3-4", 5, 10, {2}, ""},
      {"the first", "1", 1, 9, {0}, ""},
      {"a file of no frames", "1-", 1, 0, {}, ""},
  };
  for (const TSelectionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFrameChoices choices;
    // An empty List leaves Frames at its default, which stands for every frame.
    if (*c.List != '\0') choices.Frames = ParseFrameList(c.List);
    choices.Every = c.Every;
    EXPECT_EQ(SelectedFrames(choices, c.FrameCount), c.Selected);
    // Past-the-end items are checked only for files with frames; a file of none gives just an
    // empty selection.
    if (c.FrameCount > 0) {
      EXPECT_EQ(ItemsPastTheEnd(choices, c.FrameCount), c.PastTheEnd);
    }
  }
  EXPECT_EQ(FramesPastTheEndText("walk.gif", 5, "10-"), "walk.gif has 5 frames: 10- of the frames chosen select nothing");
  // The count of one takes "frame", not "frames".
  EXPECT_EQ(FramesPastTheEndText("still.gif", 1, "2"), "still.gif has 1 frame: 2 of the frames chosen select nothing");
}

TEST(FrameChoices, SayWhyAValueIsOutOfRange) {
  EXPECT_EQ(EveryProblem(0), "the step 0 is below 1");
  EXPECT_EQ(EveryProblem(-3), "the step -3 is below 1");
  EXPECT_EQ(EveryProblem(1), "");
  // A step too large to hold is refused with its value named. The literal is a long long so that
  // value can be passed at all.
  EXPECT_EQ(EveryProblem(2147483648LL), "the step 2147483648 is too large");
  TFrameChoices choices;
  // Default-constructed choices have no problem and select every frame.
  EXPECT_EQ(choices.Problem(), "");
  EXPECT_TRUE(choices.SelectsEveryFrame());
  // A window fills the ranges itself; they are checked as a list is.
  choices.Frames = {{4, 2}};
  EXPECT_EQ(choices.Problem(), "the range 4-2 runs backwards");
  choices.Frames = {{0, std::nullopt}};
  EXPECT_EQ(choices.Problem(), "frame 0: frames are counted from 1");
  choices.Frames = {};
  // Frames is cleared first so that the step is the only thing left to refuse.
  choices.Every = 0;
  EXPECT_EQ(choices.Problem(), "the step 0 is below 1");
}

// A frame shows for its delay, 0 and 1 hundredth as browsers show them; a page
// that stands for repeats shows for all their time; a still without a delay has no
// time of its own.
TEST(FrameChoices, SlideshowTimes) {
  EXPECT_EQ(ShownDelay(0), 10);
  EXPECT_EQ(ShownDelay(1), 10);
  EXPECT_EQ(ShownDelay(2), 2);
  EXPECT_EQ(ShownDelay(250), 250);
  struct TCase {
    TPageFrame Frame;
    std::optional<double> Seconds;
  };
  // The expected seconds are a hundredth of the time shown, so 7 gives 0.07 and 300 gives 3.0. An
  // empty optional marks a page with no time of its own.
  const TCase cases[] = {
      {{2, 5, 7, 7, std::nullopt}, 0.07},
      {{0, 5, 0, 10, std::nullopt}, 0.1},
      {{0, 5, 1, 30, std::nullopt}, 0.3},
      {{0, 1, 0, 10, std::nullopt}, std::nullopt},
      {{0, 1, 1, 10, std::nullopt}, std::nullopt},
      {{0, 1, 300, 300, std::nullopt}, 3.0},
  };
  for (const TCase& c : cases) {
    // The cases have no names, so the failure message names the frame count and delay instead.
    EXPECT_EQ(SlideshowSeconds(c.Frame), c.Seconds) << c.Frame.FrameCount << " frames, delay "
                                                    << c.Frame.DelayCentiseconds;
  }
}

TEST(SourceDateEpoch, IsAWholeNumberOfSecondsUpToTheYear9999) {
  // The bound is inclusive: 253402300799 is accepted and one more is refused. Text too long for
  // any integer is also reported as past the year, not as malformed. A sign, a fraction, a leading
  // space, trailing letters and empty text are all refused, so the text must be digits alone.
  const std::pair<const char*, const char*> cases[] = {
      {"0", ""},
      {"1700000000", ""},
      {"253402300799", ""},
      {"253402300800", "\"253402300800\" is past the year 9999"},
      {"99999999999999999999999", "\"99999999999999999999999\" is past the year 9999"},
      {"1.5", "\"1.5\" is not a whole number of seconds"},
      {"-1", "\"-1\" is not a whole number of seconds"},
      {"", "\"\" is not a whole number of seconds"},
      {" 12", "\" 12\" is not a whole number of seconds"},
      {"12a", "\"12a\" is not a whole number of seconds"},
  };
  for (const auto& [text, problem] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SourceDateEpochProblem(text), problem);
    if (*problem == '\0') {
      // Accepted text must give the same value as std::stoll.
      EXPECT_EQ(ParseSourceDateEpoch(text), std::stoll(text));
    } else {
      EXPECT_THROW(ParseSourceDateEpoch(text), std::invalid_argument);
    }
  }
  // The default policy is not reproducible. Setting the epoch, even to 0, or setting the flag
  // makes it so.
  EXPECT_FALSE(TDatePolicy{}.Reproducible());
  EXPECT_TRUE((TDatePolicy{0, false}.Reproducible()));
  EXPECT_TRUE((TDatePolicy{std::nullopt, true}.Reproducible()));
}

// Each file's document takes its name; names alike, letter case aside, get the
// lowest number no other file's name takes, so none is ever written over another.
TEST(EachDocument, NamesAreDistinctWhateverTheLetterCase) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Gifs;
    std::vector<std::string> Documents;
  };
  // Traced: in "a number another file takes", the second walk.gif would take walk-2, but
  // walk-2.gif claims that name, so it gets walk-3. Each name keeps its file's own case, as A-2
  // does. Only a ".gif" ending in any case is replaced; ".gif" alone becomes ".gif.pdf", so the
  // name is never emptied.
  const TCase cases[] = {
      {"plain", {"/a/walk.gif", "/b/Run.GIF", "x.y.gif", "noext", ".gif"},
       {"out/walk.pdf", "out/Run.pdf", "out/x.y.pdf", "out/noext.pdf", "out/.gif.pdf"}},
      {"same name in two folders", {"/a/walk.gif", "/b/walk.gif", "/c/walk.gif"},
       {"out/walk.pdf", "out/walk-2.pdf", "out/walk-3.pdf"}},
      {"letter case", {"a.gif", "A.GIF", "a.Gif"}, {"out/a.pdf", "out/A-2.pdf", "out/a-3.pdf"}},
      {"the same file twice", {"walk.gif", "walk.gif"}, {"out/walk.pdf", "out/walk-2.pdf"}},
      {"a number another file takes", {"walk.gif", "walk.gif", "walk-2.gif"},
       {"out/walk.pdf", "out/walk-3.pdf", "out/walk-2.pdf"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(EachDocumentPaths(c.Gifs, "out"), c.Documents);
  }
  // The folder and name are joined with one slash, whether or not the folder ends in one.
  EXPECT_EQ(EachDocumentPaths({"walk.gif"}, "/"), std::vector<std::string>{"/walk.pdf"});
  EXPECT_EQ(EachDocumentPaths({"walk.gif"}, "out/"), std::vector<std::string>{"out/walk.pdf"});
}

}  // namespace
}  // namespace tarnwell::jobs
