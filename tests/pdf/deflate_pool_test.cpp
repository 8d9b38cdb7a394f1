// Images deflated in the background while the document is filled: the file must be
// byte for byte the file of a save that deflates everything itself; a failing
// deflate fails the save; a document destroyed with work in flight stops cleanly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "deflate_gate.h"
#include "pdf/errors.h"
#include "pdf_inspect.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

// Frames that take every road through the stream rule: noisy RGB and palette data,
// a flat frame that shrinks to almost nothing, and a 5 x 6 palette frame whose 30
// bytes stay uncompressed.
std::vector<TBitmap> MixedFrames() {
  std::vector<TBitmap> frames;
  frames.push_back(test::NoisyBitmap(96, 64, TPixelFormat::pfDevice, 1));
  frames.push_back(test::NoisyBitmap(80, 50, TPixelFormat::pf8bit, 2));
  frames.push_back(TBitmap(300, 200, TPixelFormat::pf24bit));
  frames.push_back(test::NoisyBitmap(5, 6, TPixelFormat::pf8bit, 3));
  frames.push_back(test::NoisyBitmap(33, 17, TPixelFormat::pf1bit, 4));
  for (unsigned seed = 5; seed < 13; ++seed) frames.push_back(test::NoisyBitmap(64, 48, TPixelFormat::pf24bit, seed));
  return frames;
}

// ConverterDocument's filling, with `prepare` applied to the document first; with
// `finishPages` each page is finished once drawn, as the converter does.
std::unique_ptr<TPdfDocument> FilledDocument(const std::vector<TBitmap>& frames,
                                             const std::function<void(TPdfDocument&)>& prepare,
                                             bool finishPages = false) {
  auto document = std::make_unique<TPdfDocument>(false, 1252, false);
  prepare(*document);
  // Both information dictionaries get fixed dates, so two documents compare.
  document->Information()->SetCreationDate(test::kCreated);
  document->SetInformation("Tarnwell 1.0.0 www.example.com", "Tarnwell", "Title", "Author", "Subject", "Keywords");
  document->Information()->SetCreationDate(test::kCreated);
  for (const TBitmap& frame : frames) {
    TPdfPage* const page = document->AddPage();
    page->SetPageWidth(frame.Width());
    page->SetPageHeight(frame.Height());
    const std::string name = document->ImageForBitmap(std::make_unique<TBitmap>(frame));
    document->Canvas()->DrawXObject(0, 0, static_cast<float>(frame.Width()), static_cast<float>(frame.Height()),
                                    name);
    if (finishPages) document->FinishPage();
  }
  return document;
}

std::string SavedBySaveAlone(const std::vector<TBitmap>& frames) {
  const auto document = FilledDocument(frames, [](TPdfDocument& d) { d.SetBackgroundCompression(false); });
  return test::SaveToString(*document);
}

struct PoolCase {
  const char* name;
  unsigned workers;  // 0: the document's own pool
};

class BackgroundCompressionSameBytes : public ::testing::TestWithParam<PoolCase> {};

TEST_P(BackgroundCompressionSameBytes, AsWhenTheSaveDeflatesEverything) {
  const std::vector<TBitmap> frames = MixedFrames();
  const std::string expected = SavedBySaveAlone(frames);
  const auto document = FilledDocument(frames, [](TPdfDocument& d) {
    if (GetParam().workers > 0) d.SetDeflatePool(std::make_unique<TDeflatePool>(GetParam().workers));
  });
  ASSERT_TRUE(document->BackgroundCompression());
  // Every image except the 5 x 6 one went to the pool.
  for (int i = 0; i < document->XObjectCount(); ++i) {
    const TPdfXObject* const image = document->FindXObject("VoxImg" + std::to_string(i));
    EXPECT_EQ(image->HandedToCompressor(), frames[static_cast<std::size_t>(i)].Width() != 5) << i;
  }
  const std::string saved = test::SaveToString(*document);
  // (Not EXPECT_EQ: a mismatch would print megabytes.)
  EXPECT_TRUE(saved == expected) << saved.size() << " bytes against " << expected.size();
  // The flat frame's stream really is deflated, and to the samples it had.
  EXPECT_EQ(test_support::StreamData(saved, 13), std::string(300 * 200 * 3, '\0'));
  // A second save writes the same results again.
  EXPECT_TRUE(test::SaveToString(*document) == expected);
}

INSTANTIATE_TEST_SUITE_P(Pools, BackgroundCompressionSameBytes,
                         ::testing::Values(PoolCase{"DocumentsOwn", 0}, PoolCase{"OneWorkerQueueOverflows", 1},
                                           PoolCase{"FourWorkers", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundCompression, StreamsTheSaveWouldNotDeflateStayWithTheStream) {
  TPdfDocument document(false, 1252, false);
  document.SetCompressStreams(false);
  document.AddPage();
  const TBitmap frame = test::NoisyBitmap(40, 40, TPixelFormat::pf24bit);
  const auto* const image = document.FindXObject(document.ImageForBitmap(frame));
  EXPECT_FALSE(image->HandedToCompressor());
  const std::string saved = test::SaveToString(document);
  EXPECT_EQ(test_support::RawStreamData(saved, 6).size(), 40u * 40u * 3u);
  EXPECT_EQ(test_support::ObjectText(saved, 6).find("/Filter"), std::string::npos);
}

TEST(BackgroundCompression, HandedOverStreamTakesNoMoreData) {
  TPdfDocument document(false, 1252, false);
  document.AddPage();
  const TBitmap frame = test::NoisyBitmap(40, 40, TPixelFormat::pf24bit);
  auto* const image = document.FindXObject(document.ImageForBitmap(frame));
  ASSERT_TRUE(image->HandedToCompressor());
  EXPECT_THROW(image->Writer(), EPdfInvalidOperation);
  EXPECT_THROW(image->Data(), EPdfInvalidOperation);
  // Without the filter the raw data would be needed, and it is gone: the save fails
  // rather than write a stream that lies about its data.
  image->Filters()->RemoveName("FlateDecode");
  THeapMemoryStream target;
  EXPECT_THROW(document.WriteToStream(target, test::kModified), EPdfInvalidOperation);
}

// Deflates as the engine does, but fails for the 33 x 17 frame (VoxImg4), the only
// one of 561 bytes, whichever thread gets it.
TDeflatePool::TDeflateFunction FailingDeflate(std::function<void()> fail) {
  return [fail](const TRawData& data) {
    if (data.Size() == 33 * 17) fail();
    return Deflate(data);
  };
}

struct FailureCase {
  const char* name;
  std::function<void()> fail;
  bool finishPages;  // the failed image's page is finished: its store fails first
};

class WorkerFailure : public ::testing::TestWithParam<FailureCase> {
 protected:
  std::unique_ptr<TPdfDocument> Document() const {
    return FilledDocument(
        MixedFrames(),
        [](TPdfDocument& d) { d.SetDeflatePool(std::make_unique<TDeflatePool>(1, FailingDeflate(GetParam().fail))); },
        GetParam().finishPages);
  }
};

TEST_P(WorkerFailure, FailsTheSaveAndKeepsTheExistingFile) {
  test_support::TTempFolder dir;
  const std::string target = dir.File("out.pdf");
  test::WriteFile(target, "previous document\n");
  EXPECT_FALSE(Document()->WriteToFile(target));
  EXPECT_EQ(test_support::ReadFileBytes(target), "previous document\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.pdf"});
}

TEST_P(WorkerFailure, IsRaisedByTheSaveAtTheFailedImage) {
  const auto document = Document();
  THeapMemoryStream target;
  try {
    document->WriteToStream(target, test::kModified);
    FAIL() << "the save succeeded";
  } catch (const std::exception&) {
  }
  // Objects before the failed image went out; the failed image did not.
  const std::string written = target.ReadFromStart(target.Size());
  EXPECT_NE(written.find("/Name /VoxImg2"), std::string::npos);
  EXPECT_EQ(written.find("/Name /VoxImg4"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WorkerFailure,
    ::testing::Values(FailureCase{"OutOfMemory", [] { throw std::bad_alloc(); }, false},
                      FailureCase{"ZlibError", [] { throw EStreamError("deflate"); }, false},
                      FailureCase{"OutOfMemoryOnAFinishedPage", [] { throw std::bad_alloc(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

using test_support::TGatedDeflate;

TEST(BackgroundCompression, DestroyingTheDocumentWithWorkInFlight) {
  TGatedDeflate gate(std::this_thread::get_id());
  const std::vector<TBitmap> frames = MixedFrames();
  auto document = FilledDocument(frames, [&gate](TPdfDocument& d) {
    d.SetDeflatePool(std::make_unique<TDeflatePool>(1, gate.Function()));
  });
  // The worker holds one image; the last two images at least still wait for it.
  gate.WaitUntilEntered();
  bool finishedWhenGone = false;
  std::thread destroyer([&] {
    document.reset();
    finishedWhenGone = gate.WorkerFinished();
  });
  gate.Release();
  destroyer.join();
  // The document is gone only once the worker has finished the image it held: no
  // thread of its pool outlives it.
  EXPECT_TRUE(finishedWhenGone);
}

// What the pool holds at once, waiting or being deflated, stays within its byte
// budget, whatever the number of workers; an item larger than the whole budget
// still goes through, alone. Every result is the data's one-call deflate.
TEST(DeflatePoolBudget, HeldBytesStayWithinTheBudget) {
  constexpr std::uint64_t kBudget = 200'000;
  std::atomic<TDeflatePool*> pool{nullptr};
  std::atomic<int> overBudget{0};
  std::atomic<std::uint64_t> most{0};
  TDeflatePool owned(
      3,
      [&](const TRawData& data) {
        const std::uint64_t held = pool.load()->HeldBytes();
        if (held > kBudget && held != data.MemoryHeld()) ++overBudget;
        std::uint64_t seen = most.load();
        while (held > seen && !most.compare_exchange_weak(seen, held)) {
        }
        return Deflate(data);
      },
      kBudget);
  pool = &owned;
  std::vector<std::pair<TDeflateResult, std::string>> submitted;
  for (const std::size_t size : {50'000, 120'000, 30'000, 500'000, 500'000, 90'000, 199'999, 1'000, 80'000, 70'000,
                                 60'000, 300'000, 40'000, 100'000, 100'000, 100'000}) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 2654435761u + size) >> 13);
    auto stream = std::make_unique<THeapMemoryStream>();
    stream->Reserve(size);
    stream->Write(data.data(), size);
    std::unique_ptr<TRawData> raw = std::make_unique<TMemoryData>(std::move(stream), size);
    submitted.emplace_back(owned.Submit(raw), std::move(data));
    EXPECT_EQ(raw, nullptr);
  }
  for (auto& [result, data] : submitted) {
    THeapMemoryStream written;
    result.get().WriteTo(written);
    EXPECT_TRUE(written.ReadFromStart(written.Size()) == test::OneCallDeflate(data)) << data.size();
  }
  EXPECT_EQ(overBudget.load(), 0);
  EXPECT_LE(most.load(), 500'000u);
  EXPECT_EQ(owned.HeldBytes(), 0u);
}

// Raw data of `size` bytes that holds exactly that much memory.
std::unique_ptr<TRawData> HeldData(std::size_t size) {
  auto stream = std::make_unique<THeapMemoryStream>();
  stream->Reserve(size);
  stream->Write(std::string(size, '\0').data(), size);
  return std::make_unique<TMemoryData>(std::move(stream), size);
}

// Data not made yet counts against the budget: WaitForRoom returns once the pool
// leaves room for it, running waiting items on the calling thread until it does,
// or, for data larger than the whole budget, once the pool holds nothing.
TEST(DeflatePoolBudget, WaitForRoomMakesRoomForDataNotYetMade) {
  TGatedDeflate gate(std::this_thread::get_id());
  TDeflatePool pool(1, gate.Function(), 100);
  pool.WaitForRoom(1000);
  std::unique_ptr<TRawData> running = HeldData(60);
  TDeflateResult runningResult = pool.Submit(running);
  gate.WaitUntilEntered();
  std::unique_ptr<TRawData> waiting = HeldData(30);
  const TDeflateResult waitingResult = pool.Submit(waiting);
  ASSERT_EQ(pool.HeldBytes(), 90u);

  pool.WaitForRoom(10);
  EXPECT_EQ(pool.HeldBytes(), 90u);
  // The waiting item is run here: the worker is held by the gate.
  pool.WaitForRoom(11);
  EXPECT_EQ(pool.HeldBytes(), 60u);
  EXPECT_EQ(waitingResult.wait_for(std::chrono::seconds(0)), std::future_status::ready);

  gate.Release();
  pool.WaitForRoom(1000);
  EXPECT_EQ(pool.HeldBytes(), 0u);
  EXPECT_EQ(runningResult.get().Size, test::OneCallDeflate(std::string(60, '\0')).size());
}

// Documents destroyed unsaved while their workers deflate: each is gone only once no
// deflate of its pool runs any more, and none of its images was deflated twice.
TEST(BackgroundCompression, DestroyingUnsavedDocumentsWhileWorkersRun) {
  const std::vector<TBitmap> frames = MixedFrames();
  for (int round = 0; round < 5; ++round) {
    std::atomic<int> running{0};
    std::atomic<int> started{0};
    const auto counted = [&](const TRawData& data) {
      ++started;
      ++running;
      TDeflated deflated = Deflate(data);
      --running;
      return deflated;
    };
    FilledDocument(frames, [&](TPdfDocument& d) {
      d.SetDeflatePool(std::make_unique<TDeflatePool>(TDeflatePool::DefaultWorkerCount(), counted));
    });
    EXPECT_EQ(running.load(), 0) << round;
    // Every frame but the 5 x 6 one goes to the pool.
    EXPECT_LE(started.load(), static_cast<int>(frames.size()) - 1) << round;
  }
}

}  // namespace
}  // namespace tarnwell::pdf
