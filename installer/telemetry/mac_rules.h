// Decision rules of the machine-identity sources, apart from the platform calls
// that feed them, so every rule can be checked with recorded tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace telemetry {

inline constexpr wchar_t kZeroMac[] = L"00-00-00-00-00-00";

// A text still "not found": empty or exactly the all-zero address.
bool IsEmptyOrZero(const std::wstring& text);

// "%02X-%02X-%02X-%02X-%02X-%02X" over the first six bytes.
std::wstring FormatMac6(const uint8_t* bytes);

// Every byte as "%.2X", joined by "-"; empty for no bytes.
std::wstring FormatMacBytes(const uint8_t* bytes, size_t length);

// Upper-cases a-z only, so the result never depends on the locale.
std::wstring AsciiUpper(std::wstring text);

// One answer of the SNMP get-next walk over ifType and ifPhysAddress.
struct SnmpRow {
  bool request_ok = false;
  std::vector<uint32_t> type_name;  // OID of the first variable as answered
  long type_value = 0;
  std::vector<uint32_t> address_name;  // OID of the second variable as answered
  std::vector<uint8_t> address;
};

// The address a row gives, or nothing when the rules skip it.
std::optional<std::wstring> MacFromSnmpRow(const SnmpRow& row);

// Answers one get-next request of the walk per call.
class SnmpRowSource {
 public:
  virtual ~SnmpRowSource() = default;
  virtual SnmpRow NextRow() = 0;
};

// At most `interface_count` rows; the first row not skipped wins.
std::optional<std::wstring> WalkSnmpRows(SnmpRowSource& rows, long interface_count);

// The platform side of the NetBIOS source.
class NetbiosPort {
 public:
  virtual ~NetbiosPort() = default;
  // Adapter numbers listed by the enumeration; false when the command fails.
  virtual bool EnumerateAdapters(std::vector<uint8_t>* numbers) = 0;
  virtual bool ResetAdapter(uint8_t number) = 0;
  // First six bytes of the adapter address; false when the status command fails.
  virtual bool AdapterAddress(uint8_t number, uint8_t address[6]) = 0;
};

// Writes `text` only as the rules say (emptied for more than one adapter).
void MacFromNetbiosWith(NetbiosPort& port, std::wstring& text);

// One network adapter of the IP Helper adapter list.
struct stNetPcInfo {
  std::wstring ip_address;
  std::wstring physical_address;
  std::wstring subnet_mask;
  std::wstring gateway;
  std::wstring description;
  std::wstring index;
  std::wstring adapter_name;
  std::wstring type_name;
};

// The type-name text of an adapter type number.
std::wstring AdapterTypeName(unsigned long type);

// First adapter with an address whose description has no "VMware" (case-sensitive).
std::optional<std::wstring> ChooseAdapterListMac(const std::vector<stNetPcInfo>& adapters);

// First physical address exactly six bytes long.
std::optional<std::wstring> ChooseAdapterAddressesMac(
    const std::vector<std::vector<uint8_t>>& physical_addresses);

// The sources in the order QueryMacAddress tries them.
class MacSources {
 public:
  virtual ~MacSources() = default;
  virtual bool StartWinsock() = 0;
  virtual void Snmp(std::wstring& text) = 0;
  virtual void Netbios(std::wstring& text) = 0;
  virtual void AdapterList(std::wstring& text) = 0;
  virtual void AdapterAddresses(std::wstring& text) = 0;
};

std::wstring QueryMacAddressWith(MacSources& sources);

}  // namespace telemetry
