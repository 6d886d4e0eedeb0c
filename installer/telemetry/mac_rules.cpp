/*
 * Chooses one adapter address out of what several sources report. QueryMacAddressWith owns the
 * order; a single text, which starts as the all-zero address, passes from source to source, and a
 * later source runs only while that text is still empty or zero. The other functions judge what
 * one source delivered and return an address or nothing.
 */
#include "installer/telemetry/mac_rules.h"

#include <algorithm>
#include <cwchar>

namespace telemetry {
namespace {

// These are column names without the row index at the end, so as prefixes they match every row of
// their column.
constexpr uint32_t kIfType[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3};
constexpr uint32_t kIfPhysAddress[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6};
constexpr long kEthernetCsmacd = 6;

// Get-next runs on into the following column after the last row; the prefix no longer matches
// then, and the row is skipped.
template <size_t N>
bool BeginsWith(const std::vector<uint32_t>& name, const uint32_t (&prefix)[N]) {
  return name.size() >= N && std::equal(prefix, prefix + N, name.begin());
}

std::wstring HexByte(uint8_t value) {
  // Two digits and the terminating zero.
  wchar_t digits[3];
  std::swprintf(digits, 3, L"%02X", value);
  return digits;
}

}  // namespace

bool IsEmptyOrZero(const std::wstring& text) { return text.empty() || text == kZeroMac; }

std::wstring FormatMac6(const uint8_t* bytes) { return FormatMacBytes(bytes, 6); }

std::wstring FormatMacBytes(const uint8_t* bytes, size_t length) {
  std::wstring text;
  for (size_t i = 0; i < length; ++i) {
    if (i > 0) text += L'-';
    text += HexByte(bytes[i]);
  }
  return text;
}

std::wstring AsciiUpper(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return text;
}

std::optional<std::wstring> MacFromSnmpRow(const SnmpRow& row) {
  if (!row.request_ok) return std::nullopt;
  if (!BeginsWith(row.type_name, kIfType) || row.type_value != kEthernetCsmacd) return std::nullopt;
  if (!BeginsWith(row.address_name, kIfPhysAddress)) return std::nullopt;
  // Six bytes are formatted: a shorter address cannot give them.
  const std::vector<uint8_t>& a = row.address;
  if (a.size() < 6) return std::nullopt;
  // The bytes 44 45 53 54 00, a placeholder address of dial-up adapters. The size check above has
  // to come first, since this compare and the next one read up to six bytes.
  static constexpr uint8_t kDialUp[] = {'D', 'E', 'S', 'T', 0};
  if (std::equal(kDialUp, kDialUp + 5, a.begin())) return std::nullopt;
  if (std::all_of(a.begin(), a.begin() + 6, [](uint8_t b) { return b == 0; })) return std::nullopt;
  return FormatMac6(a.data());
}

std::optional<std::wstring> WalkSnmpRows(SnmpRowSource& rows, long interface_count) {
  // A failed or skipped row still uses up one of the counted requests, so the walk ends even if
  // every request fails. A count of zero or less asks for nothing.
  for (long i = 0; i < interface_count; ++i) {
    if (auto mac = MacFromSnmpRow(rows.NextRow())) return mac;
  }
  return std::nullopt;
}

void MacFromNetbiosWith(NetbiosPort& port, std::wstring& text) {
  std::vector<uint8_t> numbers;
  if (!port.EnumerateAdapters(&numbers)) return;
  // With several adapters the text is emptied, which counts as not found and lets the next source
  // run.
  if (numbers.size() > 1) {
    text.clear();
    return;
  }
  // At most one number is left here; with none, the text keeps its old value.
  for (uint8_t number : numbers) {
    if (!port.ResetAdapter(number)) continue;
    uint8_t address[6];
    if (!port.AdapterAddress(number, address)) break;
    text = FormatMac6(address);
  }
}

std::wstring AdapterTypeName(unsigned long type) {
  switch (type) {
    case 1:
      return L"其它";
    case 6:
      return L"以太网";
    case 9:
      return L"令牌环";
    case 15:
      return L"FDDI";
    case 23:
      return L"PPP";
    case 24:
      return L"回路";
    case 28:
      return L"Slip";
  }
  // Type 71, for instance, gives the prefix followed by "71".
  return L"未知类型 " + std::to_wstring(static_cast<long>(type));
}

std::optional<std::wstring> ChooseAdapterListMac(const std::vector<stNetPcInfo>& adapters) {
  for (const stNetPcInfo& adapter : adapters) {
    if (!adapter.physical_address.empty() &&
        adapter.description.find(L"VMware") == std::wstring::npos) {
      return adapter.physical_address;
    }
  }
  return std::nullopt;
}

std::optional<std::wstring> ChooseAdapterAddressesMac(
    const std::vector<std::vector<uint8_t>>& physical_addresses) {
  for (const std::vector<uint8_t>& address : physical_addresses) {
    // Other lengths are skipped, not cut: an eight-byte address yields nothing.
    if (address.size() == 6) return FormatMac6(address.data());
  }
  return std::nullopt;
}

std::wstring QueryMacAddressWith(MacSources& sources) {
  // The zero address counts as not found, so NetBIOS is asked even when Winsock does not start.
  std::wstring text = kZeroMac;
  if (sources.StartWinsock()) sources.Snmp(text);
  if (IsEmptyOrZero(text)) sources.Netbios(text);
  if (IsEmptyOrZero(text)) sources.AdapterList(text);
  // SNMP gets a second turn once the first three sources have left nothing.
  if (IsEmptyOrZero(text) && sources.StartWinsock()) sources.Snmp(text);
  if (IsEmptyOrZero(text)) sources.AdapterAddresses(text);
  return AsciiUpper(text);
}

}  // namespace telemetry
