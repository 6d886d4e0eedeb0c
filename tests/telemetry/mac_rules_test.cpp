// Decision rules of the machine-identity sources, fed with recorded answers.
#include "installer/telemetry/mac_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace telemetry {
namespace {

// Object identifiers of two interface table columns, ending in 3 for ifType and 6 for
// ifPhysAddress. A row's names must begin with these ten numbers to count; the spoiled names
// further down end in 4, 1 and 7, 1, so they already differ at the tenth.
const std::vector<uint32_t> kTypeColumn = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3};
const std::vector<uint32_t> kAddressColumn = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6};

// The column comes in by value, so the push changes a copy and the shared constants keep their ten
// numbers. Row(kTypeColumn, 2) gives 1.3.6.1.2.1.2.2.1.3.2.
std::vector<uint32_t> Row(std::vector<uint32_t> column, uint32_t index) {
  column.push_back(index);
  return column;
}

// With a usable address and the default type 6 (Ethernet), this row passes every rule. The
// exclusion cases each spoil one thing in it, so a skip can be put down to that one thing.
SnmpRow EthernetRow(std::vector<uint8_t> address, long type = 6) {
  SnmpRow row;
  row.request_ok = true;
  row.type_name = Row(kTypeColumn, 2);
  row.type_value = type;
  row.address_name = Row(kAddressColumn, 2);
  row.address = std::move(address);
  return row;
}

// The near misses mark where each rule stops. The bytes of DEST followed by 0 are skipped, while
// DEST followed by 1 is an ordinary address; six zero bytes are skipped, but a single 1 in the
// last place is enough to keep the row. Five bytes are too few, and eight are cut to the first
// six.
TEST(MacFromSnmpRow, SkipsEveryRowTheRulesExclude) {
  const std::vector<uint8_t> real = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  SnmpRow failed = EthernetRow(real);
  failed.request_ok = false;
  SnmpRow past_type_column = EthernetRow(real);
  past_type_column.type_name = {1, 3, 6, 1, 2, 1, 2, 2, 1, 4, 1};
  SnmpRow past_address_column = EthernetRow(real);
  past_address_column.address_name = {1, 3, 6, 1, 2, 1, 2, 2, 1, 7, 1};
  SnmpRow short_type_name = EthernetRow(real);
  // Nine numbers, one fewer than the column has. All nine agree, so a comparison that ran only
  // over the shorter name's length would accept this row.
  short_type_name.type_name = {1, 3, 6, 1, 2, 1, 2, 2, 1};
  const struct {
    const char* what;
    SnmpRow row;
    const wchar_t* expected;  // nullptr: skipped
  } cases[] = {
      {"real Ethernet row", EthernetRow(real), L"00-1A-2B-3C-4D-5E"},
      {"request failed", failed, nullptr},
      {"walk left the ifType column", past_type_column, nullptr},
      {"type name shorter than the column", short_type_name, nullptr},
      {"walk left the ifPhysAddress column", past_address_column, nullptr},
      {"loopback type", EthernetRow(real, 24), nullptr},
      {"PPP type", EthernetRow(real, 23), nullptr},
      {"no address data", EthernetRow({}), nullptr},
      {"dial-up DEST pseudo-address", EthernetRow({'D', 'E', 'S', 'T', 0, 7}), nullptr},
      {"DEST without the zero byte is real", EthernetRow({'D', 'E', 'S', 'T', 1, 7}),
       L"44-45-53-54-01-07"},
      {"all-zero address", EthernetRow({0, 0, 0, 0, 0, 0}), nullptr},
      {"zero start, non-zero sixth byte", EthernetRow({0, 0, 0, 0, 0, 1}), L"00-00-00-00-00-01"},
      {"shorter than six bytes", EthernetRow({1, 2, 3, 4, 5}), nullptr},
      {"longer address: first six bytes", EthernetRow({1, 2, 3, 4, 5, 6, 7, 8}),
       L"01-02-03-04-05-06"},
      {"hex digits upper case", EthernetRow({0xab, 0xcd, 0xef, 0xfa, 0xde, 0x0f}),
       L"AB-CD-EF-FA-DE-0F"},
  };
  for (const auto& c : cases) {
    const auto mac = MacFromSnmpRow(c.row);
    if (c.expected) {
      // The fatal ASSERT leaves the test here when there is no value, so the dereference below
      // never meets an empty optional. The cases after it then don't run.
      ASSERT_TRUE(mac.has_value()) << c.what;
      EXPECT_EQ(*mac, c.expected) << c.what;
    } else {
      EXPECT_FALSE(mac.has_value()) << c.what;
    }
  }
}

// Plays back a fixed list of rows in place of a live walk and counts how often it is asked, which
// lets a test see where the walk stopped as well as what it found.
class RecordedRows : public SnmpRowSource {
 public:
  explicit RecordedRows(std::deque<SnmpRow> rows) : rows_(std::move(rows)) {}
  SnmpRow NextRow() override {
    // Counted before the empty check, so requests that fail are included. The case with no rows
    // and a count of 3 relies on this to reach 3 requests.
    ++requests;
    if (rows_.empty()) return SnmpRow{};  // a failed request
    SnmpRow row = rows_.front();
    rows_.pop_front();
    return row;
  }
  int requests = 0;

 private:
  std::deque<SnmpRow> rows_;
};

// The interface count limits requests, not usable rows. With a count of 4 the walk skips two rows,
// takes the third and never asks for the fourth; with a count of 2 the same two skips use up the
// count and the good third row is not reached. Zero and negative counts make no request at all.
TEST(WalkSnmpRows, FirstRowNotSkippedWinsWithinTheInterfaceCount) {
  const SnmpRow loopback = EthernetRow({0, 0, 0, 0, 0, 0}, 24);
  const SnmpRow dial_up = EthernetRow({'D', 'E', 'S', 'T', 0, 0});
  const SnmpRow first = EthernetRow({1, 1, 1, 1, 1, 1});
  const SnmpRow second = EthernetRow({2, 2, 2, 2, 2, 2});
  const struct {
    const char* what;
    std::deque<SnmpRow> rows;
    long count;
    const wchar_t* expected;
    int requests;
  } cases[] = {
      {"skips loopback and dial-up",
       {loopback, dial_up, first, second},
       4,
       L"01-01-01-01-01-01",
       3},
      {"count ends the walk first", {loopback, dial_up, first}, 2, nullptr, 2},
      {"no interfaces: no request", {first}, 0, nullptr, 0},
      {"a wrong negative count", {first}, -3, nullptr, 0},
      {"failed requests use up the count", {}, 3, nullptr, 3},
  };
  for (const auto& c : cases) {
    RecordedRows rows(c.rows);
    const auto mac = WalkSnmpRows(rows, c.count);
    // Both sides turn "nothing found" into the same word, so a missing result and a nullptr
    // expectation compare equal. No formatted address can read "none".
    EXPECT_EQ(mac.value_or(L"none"), c.expected ? c.expected : L"none") << c.what;
    EXPECT_EQ(rows.requests, c.requests) << c.what;
  }
}

// Each call adds its name and adapter number to one string, so a single comparison checks which
// calls were made, in what order and for which adapter.
class RecordedNetbios : public NetbiosPort {
 public:
  bool enum_ok = true;
  std::vector<uint8_t> numbers;
  bool reset_ok = true;
  bool status_ok = true;
  std::string calls;

  bool EnumerateAdapters(std::vector<uint8_t>* out) override {
    calls += "enum ";
    *out = numbers;
    // The list is filled in even when the call reports failure. The failing case supplies adapter
    // 3 and still expects no reset, which shows that the result is checked before the list is
    // used.
    return enum_ok;
  }
  bool ResetAdapter(uint8_t number) override {
    calls += "reset" + std::to_string(number) + " ";
    return reset_ok;
  }
  bool AdapterAddress(uint8_t number, uint8_t address[6]) override {
    calls += "status" + std::to_string(number) + " ";
    // Writes A0 to A5 whatever status_ok says, so the "status fails" case also proves that bytes
    // from a failed call don't reach the text.
    for (int i = 0; i < 6; ++i) address[i] = static_cast<uint8_t>(0xa0 + i);
    return status_ok;
  }
};

// Three outcomes are told apart: one working adapter overwrites the text, several empty it without
// any reset or status call, and none at all or a failed step leaves it as it was. The reset has to
// come before the status call for the same adapter number.
TEST(MacFromNetbios, WritesOnlyForOneWorkingAdapterAndEmptiesForSeveral) {
  const struct {
    const char* what;
    bool enum_ok;
    std::vector<uint8_t> numbers;
    bool reset_ok, status_ok;
    const wchar_t* expected;
    const char* calls;
  } cases[] = {
      {"one adapter", true, {3}, true, true, L"A0-A1-A2-A3-A4-A5", "enum reset3 status3 "},
      {"enumeration fails", false, {3}, true, true, L"prior", "enum "},
      {"two adapters empty the text", true, {0, 1}, true, true, L"", "enum "},
      {"no adapters", true, {}, true, true, L"prior", "enum "},
      {"reset fails", true, {3}, false, true, L"prior", "enum reset3 "},
      {"status fails", true, {3}, true, false, L"prior", "enum reset3 status3 "},
  };
  for (const auto& c : cases) {
    RecordedNetbios port;
    port.enum_ok = c.enum_ok;
    port.numbers = c.numbers;
    port.reset_ok = c.reset_ok;
    port.status_ok = c.status_ok;
    // Neither empty nor an address, so text left alone can't be mistaken for text that was emptied
    // or written.
    std::wstring text = L"prior";
    MacFromNetbiosWith(port, text);
    EXPECT_EQ(text, c.expected) << c.what;
    EXPECT_EQ(port.calls, c.calls) << c.what;
  }
}

stNetPcInfo Adapter(const wchar_t* physical, const wchar_t* description) {
  stNetPcInfo a;
  a.physical_address = physical;
  a.description = description;
  return a;
}

// The match is a case-sensitive search anywhere in the description: "Virtual VMwareNet" is
// skipped, "vmware adapter" is kept. The address length is not checked here, so eight groups pass
// through whole, unlike the SNMP rows that are cut to six.
TEST(ChooseAdapterListMac, SkipsVMwareCaseSensitivelyAndEmptyAddresses) {
  const struct {
    const char* what;
    std::vector<stNetPcInfo> adapters;
    const wchar_t* expected;
  } cases[] = {
      {"VMware listed first is skipped",
       {Adapter(L"00-50-56-C0-00-01", L"VMware Virtual Ethernet Adapter for VMnet1"),
        Adapter(L"00-1A-2B-3C-4D-5E", L"Intel(R) Ethernet")},
       L"00-1A-2B-3C-4D-5E"},
      {"lower-case vmware is not skipped",
       {Adapter(L"00-50-56-C0-00-08", L"vmware adapter"), Adapter(L"00-1A-2B-3C-4D-5E", L"x")},
       L"00-50-56-C0-00-08"},
      {"VMware inside the description",
       {Adapter(L"00-50-56-C0-00-01", L"Virtual VMwareNet"), Adapter(L"11-22-33-44-55-66", L"")},
       L"11-22-33-44-55-66"},
      {"empty physical address skipped",
       {Adapter(L"", L"PPP adapter"), Adapter(L"11-22-33-44-55-66", L"Ethernet")},
       L"11-22-33-44-55-66"},
      {"eight-byte address kept whole",
       {Adapter(L"01-02-03-04-05-06-07-08", L"FireWire")},
       L"01-02-03-04-05-06-07-08"},
      {"only VMware adapters", {Adapter(L"00-50-56-C0-00-01", L"VMware")}, nullptr},
      {"no adapters", {}, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseAdapterListMac(c.adapters).value_or(L"none"), c.expected ? c.expected : L"none")
        << c.what;
  }
}

// Two upper-case digits per byte with a dash only between groups, so n bytes give 3n - 1
// characters: 17 for six bytes, 23 for eight. Zero bytes give an empty text with no stray dash.
TEST(FormatMacBytes, WritesAsManyGroupsAsTheAdapterReports) {
  const uint8_t bytes[] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71};
  EXPECT_EQ(FormatMacBytes(bytes, 0), L"");
  EXPECT_EQ(FormatMacBytes(bytes, 1), L"0A");
  EXPECT_EQ(FormatMacBytes(bytes, 4), L"0A-1B-2C-3D");
  EXPECT_EQ(FormatMacBytes(bytes, 6), L"0A-1B-2C-3D-4E-5F");
  EXPECT_EQ(FormatMacBytes(bytes, 8), L"0A-1B-2C-3D-4E-5F-60-71");
}

// Types without a name get the fallback label followed by their decimal number, checked below the
// named values with 0 and above them with 71 and 131.
TEST(AdapterTypeName, NamesTheKnownTypesAndNumbersTheRest) {
  const struct {
    unsigned long type;
    const wchar_t* name;
  } cases[] = {{1, L"其它"},       {6, L"以太网"},        {9, L"令牌环"}, {15, L"FDDI"},
               {23, L"PPP"},       {24, L"回路"},         {28, L"Slip"},  {71, L"未知类型 71"},
               {0, L"未知类型 0"}, {131, L"未知类型 131"}};
  for (const auto& c : cases) EXPECT_EQ(AdapterTypeName(c.type), c.name) << c.type;
}

// Only a length of exactly six counts. The empty and four-byte entries are passed over to reach
// the third, and an eight-byte address is refused here, not shortened.
TEST(ChooseAdapterAddressesMac, FirstSixByteAddressOnly) {
  EXPECT_EQ(ChooseAdapterAddressesMac({{}, {1, 2, 3, 4}, {0xa, 0xb, 0xc, 0xd, 0xe, 0xf}})
                .value_or(L"none"),
            L"0A-0B-0C-0D-0E-0F");
  EXPECT_FALSE(ChooseAdapterAddressesMac({{1, 2, 3, 4, 5, 6, 7, 8}, {}}).has_value());
  EXPECT_FALSE(ChooseAdapterAddressesMac({}).has_value());
}

// The zero address is matched as one exact text of six groups. Five or eight groups of zeros
// therefore count as a real answer.
TEST(IsEmptyOrZero, OnlyTheEmptyTextAndTheExactZeroAddress) {
  EXPECT_TRUE(IsEmptyOrZero(L""));
  EXPECT_TRUE(IsEmptyOrZero(L"00-00-00-00-00-00"));
  EXPECT_FALSE(IsEmptyOrZero(L"00-00-00-00-00-00-00-00"));
  EXPECT_FALSE(IsEmptyOrZero(L"00-00-00-00-00"));
  EXPECT_FALSE(IsEmptyOrZero(L"00-00-00-00-00-01"));
}

// Each source answers with a scripted text ("" empties, nullptr leaves it).
class ScriptedSources : public MacSources {
 public:
  std::vector<bool> winsock;  // one answer per start
  // A queue, since SNMP can be asked twice in one query. Each call uses up one answer, and once
  // the queue is empty a call leaves the text alone, as a nullptr entry does.
  std::deque<const wchar_t*> snmp;
  const wchar_t* netbios = nullptr;
  const wchar_t* adapter_list = nullptr;
  const wchar_t* adapter_addresses = nullptr;
  std::string calls;

  bool StartWinsock() override {
    calls += "winsock ";
    // Starts beyond the scripted answers succeed, so an empty list means Winsock always works and
    // only the failing cases need to fill it.
    const bool ok = starts_ < winsock.size() ? winsock[starts_] : true;
    ++starts_;
    return ok;
  }
  void Snmp(std::wstring& text) override {
    calls += "snmp ";
    const wchar_t* answer = snmp.empty() ? nullptr : snmp.front();
    if (!snmp.empty()) snmp.pop_front();
    if (answer) text = answer;
  }
  void Netbios(std::wstring& text) override { Apply("netbios ", netbios, text); }
  void AdapterList(std::wstring& text) override { Apply("list ", adapter_list, text); }
  void AdapterAddresses(std::wstring& text) override {
    Apply("addresses ", adapter_addresses, text);
  }

 private:
  void Apply(const char* name, const wchar_t* answer, std::wstring& text) {
    calls += name;
    if (answer) text = answer;
  }
  size_t starts_ = 0;
};

// Sources share one text, and an empty or all-zero text sends the query on to the next. SNMP is
// asked only after a successful Winsock start, so in the "second Winsock start fails" case its
// queued second answer is never taken. If no source writes, the zero address comes back, but once
// NetBIOS has emptied the text and nothing follows, the result is empty.
TEST(QueryMacAddressWith, TriesTheSourcesInOrderUntilOneFinds) {
  const struct {
    const char* what;
    std::vector<bool> winsock;
    std::deque<const wchar_t*> snmp;
    const wchar_t *netbios, *list, *addresses;
    const wchar_t* expected;
    const char* calls;
  } cases[] = {
      {"SNMP first and alone",
       {},
       {L"00-1a-2b-3c-4d-5e"},
       L"X",
       L"X",
       L"X",
       L"00-1A-2B-3C-4D-5E",
       "winsock snmp "},
      {"NetBIOS after a zero SNMP answer",
       {},
       {L"00-00-00-00-00-00"},
       L"aa-bb-cc-dd-ee-ff",
       L"X",
       L"X",
       L"AA-BB-CC-DD-EE-FF",
       "winsock snmp netbios "},
      {"no Winsock: SNMP skipped",
       {false, false},
       {L"11-11-11-11-11-11"},
       L"22-22-22-22-22-22",
       L"X",
       L"X",
       L"22-22-22-22-22-22",
       "winsock netbios "},
      {"NetBIOS empties, the adapter list decides",
       {},
       {},
       L"",
       L"01-02-03-04-05-06-07-08",
       L"X",
       L"01-02-03-04-05-06-07-08",
       "winsock snmp netbios list "},
      {"SNMP again before the last source",
       {},
       {nullptr, L"33-33-33-33-33-33"},
       nullptr,
       nullptr,
       L"X",
       L"33-33-33-33-33-33",
       "winsock snmp netbios list winsock snmp "},
      {"second Winsock start fails",
       {true, false},
       {nullptr, L"X"},
       nullptr,
       nullptr,
       L"44-44-44-44-44-44",
       L"44-44-44-44-44-44",
       "winsock snmp netbios list winsock addresses "},
      {"nothing anywhere",
       {},
       {},
       nullptr,
       nullptr,
       nullptr,
       L"00-00-00-00-00-00",
       "winsock snmp netbios list winsock snmp addresses "},
      {"emptied and nothing after",
       {},
       {},
       L"",
       nullptr,
       nullptr,
       L"",
       "winsock snmp netbios list winsock snmp addresses "},
  };
  for (const auto& c : cases) {
    // A new object for each case, because the start counter, the SNMP queue and the call log all
    // change during a query.
    ScriptedSources s;
    s.winsock = c.winsock;
    s.snmp = c.snmp;
    s.netbios = c.netbios;
    s.adapter_list = c.list;
    s.adapter_addresses = c.addresses;
    EXPECT_EQ(QueryMacAddressWith(s), c.expected) << c.what;
    EXPECT_EQ(s.calls, c.calls) << c.what;
  }
}

TEST(AsciiUpper, UpperCasesLettersOnly) {
  EXPECT_EQ(AsciiUpper(L"ab-cd-0f-zz"), L"AB-CD-0F-ZZ");
  // Letters outside ASCII must come through unchanged; a locale-aware conversion could turn é into
  // É.
  EXPECT_EQ(AsciiUpper(L"é-ß"), L"é-ß");
}

}  // namespace
}  // namespace telemetry
