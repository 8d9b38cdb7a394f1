// What a hostile update server costs the window: the memory the window takes while
// the maker's server, here a server of this program's own on 127.0.0.1, answers
// every request of the update check and the player page with a reply of 200 MB,
// sent as fast as the connection takes it.
//
//  BM_HostileServer  the window made as the program makes it at start, its
//                    requests going to the server, which holds its replies until
//                    the window stands; then the replies, until the update check
//                    has ended and the server has seen every connection closed.
//                    hostile:1 answers 200 MB, announced; hostile:2 200 MB
//                    whose length is not announced; hostile:3 200 MB in chunked
//                    coding; hostile:0 answers "false", what the update check
//                    costs anyway.
//                    Counters: peak_growth_KiB, the process's peak resident memory
//                    over what it had before the replies (its high-water mark,
//                    reset before them; sampled every millisecond where the system
//                    cannot reset it), kept_growth_KiB, what it still has over that
//                    afterwards, and connections, the replies the server began.
//
// The server runs in a process of its own (forked before anything else starts),
// so its buffers are not the window's; the heap is tuned as the program tunes it. Runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/heap_tuning.h"
#include "tarnwell/build_info.h"
#include "temp_folder.h"
#include "main_form_access.h"
#include "ui/job_thread.h"
#include "ui/main_form.h"
#include "ui/online_server.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"

namespace {

constexpr long long kAnnounced = 200LL * 1024 * 1024;

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when absent.
long long StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atoll(line.c_str() + prefix.size());
  }
  return -1;
}

// Resets the high-water mark of the resident memory; false where the system cannot.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The hostile server: a child process listening on a port of 127.0.0.1 that reads
// each request's head and then, once the parent writes to `go`, answers with the
// announcement and as many zero bytes as the client takes; it writes a byte to
// `done` for each connection that ends.
struct TServer {
  pid_t Pid = -1;
  int Port = 0;
  int Go = -1;    // the parent's end: one byte lets every reply go
  int Done = -1;  // the parent's end: a byte for each connection ended
};

// Writes all of `size` bytes; false once the connection is gone.
bool WriteAll(int client, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(client, bytes, size);
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

void Answer(int client, int go, int done) {
  char head[4096];
  std::string request;
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = ::read(client, head, sizeof head);
    if (got <= 0) break;
    request.append(head, static_cast<std::size_t>(got));
  }
  // The parent lets each connection go with a byte of its own.
  char token = 0;
  if (::read(go, &token, 1) != 1) std::_Exit(1);
  // The token says what: 0 a short "false", 1 200 MB announced, 2 200 MB whose
  // length is not announced (the body ends with the connection), 3 200 MB in
  // chunks of 64 KB.
  const long long length = token == 0 ? 5 : kAnnounced;
  const std::string framing = token == 2   ? std::string("Connection: close\r\n")
                              : token == 3 ? std::string("Transfer-Encoding: chunked\r\n")
                                           : "Content-Length: " + std::to_string(length) + "\r\n";
  const std::string announcement = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + framing + "\r\n";
  bool open = WriteAll(client, announcement.data(), announcement.size());
  if (length == 5) open = open && WriteAll(client, "false", 5);
  static char zeros[64 * 1024];
  const bool chunked = token == 3;
  for (long long sent = 0; open && length != 5 && sent < length; sent += sizeof zeros) {
    if (chunked) open = WriteAll(client, "10000\r\n", 7);  // 64 KB in hexadecimal
    open = open && WriteAll(client, zeros, sizeof zeros);
    if (chunked) open = open && WriteAll(client, "\r\n", 2);
  }
  if (chunked && open) WriteAll(client, "0\r\n\r\n", 5);
  ::close(client);
  const char ended = 1;
  if (::write(done, &ended, 1) != 1) std::_Exit(1);
}

TServer StartServer() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("online bench server");
    std::exit(1);
  }
  int go[2];
  int done[2];
  if (::pipe(go) != 0 || ::pipe(done) != 0) std::exit(1);
  TServer server;
  server.Port = ntohs(address.sin_port);
  server.Pid = ::fork();
  if (server.Pid == 0) {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGCHLD, SIG_IGN);  // connection handlers are reaped by the system
    ::close(go[1]);
    ::close(done[0]);
    for (;;) {
      const int client = ::accept(listener, nullptr, nullptr);
      if (client < 0) continue;
      if (::fork() == 0) {
        ::close(listener);
        Answer(client, go[0], done[1]);
        std::_Exit(0);
      }
      ::close(client);
    }
  }
  ::close(listener);
  ::close(go[0]);
  ::close(done[1]);
  server.Go = go[1];
  server.Done = done[0];
  return server;
}

TServer server;

void BM_HostileServer(benchmark::State& state) {
  using tarnwell::ui::TMainForm;
  const tarnwell::test_support::TTempFolder settings;
  std::filesystem::create_directories(settings.Path() / "Velmora");
  std::ofstream(settings.Path() / "Velmora" / "Tarnwell.conf")
      << "[General]\nVersion=1.0\nWebsite=http://" << tarnwell::MakerWebHost << "/tarnwell.html\nCheckOnline=true\n";
  qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(settings.Path().string()));
  for (auto _ : state) {
    auto form = std::make_unique<TMainForm>(
        nullptr, tarnwell::ui::TOnlineServer{QStringLiteral("127.0.0.1"), static_cast<quint16>(server.Port),
                                             std::chrono::seconds(60)});
    form->show();
    // The window stands and its requests wait for their replies.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const long long before = StatusKiB("VmRSS");
    const bool peakKept = ResetPeak();
    long long sampled = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&sampled] { sampled = std::max(sampled, StatusKiB("VmRSS")); });
    sampler.start(1);

    const char hostile = static_cast<char>(state.range(0));
    const char tokens[3] = {hostile, hostile, hostile};
    if (::write(server.Go, tokens, sizeof tokens) != sizeof tokens) state.SkipWithError("the server is gone");
    QPointer<tarnwell::ui::TJobThread> check = tarnwell::ui::Inside(*form).UpdateCheck();
    int ended = 0;
    QElapsedTimer waited;
    waited.start();
    // The update check's two posts and the player page.
    while ((ended < 3 || !check.isNull()) && waited.elapsed() < 120000) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      char byte = 0;
      timeval none{};
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(server.Done, &readable);
      if (::select(server.Done + 1, &readable, nullptr, nullptr, &none) > 0 && ::read(server.Done, &byte, 1) == 1) {
        ++ended;
      }
    }
    sampler.stop();
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    const long long peak = peakKept ? StatusKiB("VmHWM") : sampled;
    state.counters["peak_growth_KiB"] = static_cast<double>(peak - before);
    state.counters["kept_growth_KiB"] = static_cast<double>(StatusKiB("VmRSS") - before);
    state.counters["connections"] = ended;
    if (ended < 3 || !check.isNull()) state.SkipWithError("the requests did not end within two minutes");
    form.reset();
  }
}
BENCHMARK(BM_HostileServer)->ArgName("hostile")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The heap as the window program has it.
  tarnwell::platform::KeepFrameSizedBlocksForReuse();
  server = StartServer();
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const tarnwell::test_support::TTempFolder configHome;  // the user's own settings stay untouched
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome.Path().string()));
  QApplication app(argc, argv);
  tarnwell::ui::ApplyLook(app);
  // Every box is answered No (an upgrade question, were there one).
  tarnwell::ui::SetMessageResponder([](const tarnwell::ui::TMessageRequest&) { return tarnwell::ui::TAnswer::No; });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    ::kill(server.Pid, SIGTERM);
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ::kill(server.Pid, SIGTERM);
  ::waitpid(server.Pid, nullptr, 0);
  return 0;
}
