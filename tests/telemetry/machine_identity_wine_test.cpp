// The machine-identity sources on the real platform calls of the test prefix.
// What Wine 8 gives here: inetmib1 loads, but its GETNEXT walk skips
// ifPhysAddress and ifNumber is wrong, so the SNMP source writes nothing;
// NetBIOS lists one adapter number with the MAC of the IPv4 adapter;
// GetAdaptersInfo and GetAdaptersAddresses list the host's interfaces.
// Which adapters exist depends on the machine, so these tests compare the
// sources with each other; test_mac_netns.py fixes the adapters themselves.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "installer/telemetry/machine_identity.h"

namespace {

bool IsMacText(const std::wstring& text) {
  if (text.size() != 17) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (i % 3 == 2 ? c != L'-' : !(std::iswdigit(c) || (c >= L'A' && c <= L'F'))) return false;
  }
  return true;
}

std::vector<telemetry::stNetPcInfo> Adapters() {
  std::vector<telemetry::stNetPcInfo> adapters;
  ListAdapters(adapters);
  return adapters;
}

bool IsListed(const std::wstring& mac) {
  for (const auto& a : Adapters()) {
    if (a.physical_address == mac) return true;
  }
  return false;
}

TEST(MachineIdentity, QueryGivesAnUpperCaseAddressOfAListedAdapter) {
  const std::wstring mac = QueryMacAddress();
  const auto adapters = Adapters();
  if (adapters.empty()) {
    EXPECT_TRUE(mac == L"00-00-00-00-00-00" || mac.empty());
    return;
  }
  EXPECT_TRUE(IsMacText(mac)) << "got " << mac.size() << " characters";
  EXPECT_TRUE(IsListed(mac)) << "the address is not one of the adapter list";
}

TEST(MachineIdentity, SnmpSourceLeavesTheTextAloneUnderWine) {
  // Wine's MIB library answers the walk without ifPhysAddress. On Windows the
  // first Ethernet row would be written here; the row rules are covered by
  // the recorded tables of mac_rules_test.cpp.
  std::wstring text = L"untouched";
  MacFromSnmp(text);
  EXPECT_EQ(text, L"untouched");
}

TEST(MachineIdentity, NetbiosAndAdapterListNameListedAdapters) {
  if (Adapters().empty()) GTEST_SKIP() << "no network adapter on this machine";
  std::wstring list = L"00-00-00-00-00-00";
  MacFromAdapterList(list);
  EXPECT_TRUE(IsMacText(list));
  EXPECT_TRUE(IsListed(list));
  // Wine lists one adapter number, the first adapter with an IPv4 address,
  // and none when no adapter has one; several would empty the text.
  std::wstring netbios = L"00-00-00-00-00-00";
  MacFromNetbios(netbios);
  if (netbios != L"00-00-00-00-00-00" && !netbios.empty()) {
    EXPECT_TRUE(IsListed(netbios));
  }
}

TEST(MachineIdentity, AdapterRecordsCarryTheListFields) {
  for (const auto& a : Adapters()) {
    EXPECT_FALSE(a.adapter_name.empty());
    EXPECT_FALSE(a.type_name.empty());
    EXPECT_FALSE(a.index.empty());
    EXPECT_FALSE(a.ip_address.empty());  // "0.0.0.0" when the adapter has none
  }
}

TEST(MachineIdentity, AdapterAddressesSourceNeverFitsItsFixedBuffer) {
  // One IP_ADAPTER_ADDRESSES record alone is 376 bytes on 32-bit (448 on
  // 64-bit), more than the 368 bytes the source allows, so with any adapter
  // the answer is "buffer too small" and nothing is written, on Windows as
  // under Wine; with no adapter the list is empty. Either way: untouched.
  static_assert(sizeof(IP_ADAPTER_ADDRESSES) > 368, "a record fits: revisit this test");
  std::wstring text = L"untouched";
  MacFromAdapterAddresses(text);
  EXPECT_EQ(text, L"untouched");
}

}  // namespace
