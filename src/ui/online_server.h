// Where the program's requests to the maker's web server go.
#pragma once

#include <QString>

#include <chrono>

namespace tarnwell::ui {

// The program uses Maker(); tests point the requests at a server of their own on
// this machine, with a shorter time-out.
struct TOnlineServer {
  QString Host;
  quint16 Port = 80;
  std::chrono::milliseconds Timeout{15000};  // for each request, connecting included

  // The maker's web host on port 80, 15 seconds a request.
  [[nodiscard]] static TOnlineServer Maker();
};

}  // namespace tarnwell::ui
