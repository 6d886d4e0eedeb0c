// CHttpClient on the paths that need no server: addresses it refuses and a
// port nobody listens on. The server paths are in test_wire.py.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "installer/telemetry/http_client.h"

namespace {

// A loopback port that was free a moment ago: bound, read, closed.
int FreeLoopbackPort() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  closesocket(s);
  WSACleanup();
  return port;
}

TEST(SendGetRequest, RefusesAddressesThatAreNotHttpWithoutTouchingTheNetwork) {
  const wchar_t* addresses[] = {
      L"ftp://127.0.0.1/receive/zoverezivi?log=x",
      L"file:///C:/windows/win.ini",
      L"127.0.0.1/receive/zoverezivi?log=x",  // no scheme
      L"",
      L"http://",
      L"not an address at all",
  };
  for (const wchar_t* address : addresses) {
    CHttpClient client;
    std::wstring reply = L"stale";
    EXPECT_EQ(client.SendGetRequest(address, reply), 1) << address;
    EXPECT_TRUE(reply.empty()) << address;
    EXPECT_EQ(client.last_error(), 0u) << "a request was attempted for " << address;
  }
}

TEST(SendGetRequest, ClosedPortFailsWithoutTimeOut) {
  const int port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  CHttpClient client;
  std::wstring reply = L"stale";
  const std::wstring address = L"http://127.0.0.1:" + std::to_wstring(port) + L"/receive";
  EXPECT_EQ(client.SendGetRequest(address, reply), 1);
  EXPECT_EQ(client.last_error(), 12029u);  // ERROR_INTERNET_CANNOT_CONNECT, Wine as Windows
  EXPECT_TRUE(reply.empty());
}

TEST(SendGetRequest, OverlongHostIsRefused) {
  CHttpClient client;
  std::wstring reply;
  EXPECT_EQ(client.SendGetRequest(L"http://" + std::wstring(2085, L'h') + L"/", reply), 1);
}

}  // namespace
