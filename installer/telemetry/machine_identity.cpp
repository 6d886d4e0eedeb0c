#include "installer/telemetry/machine_identity.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <nb30.h>
#include <snmp.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/win/dll_search.h"
#include "platform/win/code_page.h"

namespace {

using telemetry::SnmpRow;
using telemetry::stNetPcInfo;

// Not const because AsnObjectIdentifier holds a plain UINT pointer; the arrays are only copied
// from.
UINT kIfNumber[] = {1, 3, 6, 1, 2, 1, 2, 1};
UINT kIfType[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 3};
UINT kIfPhysAddress[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6};
constexpr BYTE kGetNext = SNMP_PDU_GETNEXT;  // 0xA1

// Copies the components, because the next query replaces the name they come from.
std::vector<uint32_t> OidComponents(const AsnObjectIdentifier& oid) {
  return std::vector<uint32_t>(oid.ids, oid.ids + oid.idLength);
}

// The get-next walk over the two columns, one request per row.
class SnmpColumns : public telemetry::SnmpRowSource {
 public:
  // The names are copied to memory of their own, since the extension replaces them with each
  // answer and the destructor frees them. Handing over the static arrays directly would end in
  // freeing memory that was never allocated.
  explicit SnmpColumns(PFNSNMPEXTENSIONQUERY query) : query_(query) {
    AsnObjectIdentifier type{ARRAYSIZE(kIfType), kIfType};
    AsnObjectIdentifier address{ARRAYSIZE(kIfPhysAddress), kIfPhysAddress};
    SnmpUtilOidCpy(&binds_[0].name, &type);
    SnmpUtilOidCpy(&binds_[1].name, &address);
  }
  ~SnmpColumns() override {
    SnmpUtilVarBindFree(&binds_[0]);
    SnmpUtilVarBindFree(&binds_[1]);
  }
  // A copy would hold the same name and value pointers and free them a second time.
  SnmpColumns(const SnmpColumns&) = delete;
  SnmpColumns& operator=(const SnmpColumns&) = delete;

  SnmpRow NextRow() override {
    SnmpRow row;
    // The list points at the member binds, so they are both the request and the position of the
    // walk. The first call asks for 1.3.6.1.2.1.2.2.1.3 and is answered with the name of the first
    // row, such as the same name ending in .1; the next call starts from that name and moves on to
    // the following row.
    SnmpVarBindList list{binds_, 2};
    AsnInteger32 status = 0;
    AsnInteger32 index = 0;
    // Two separate failures: the call itself can fail, or it can succeed and report an error
    // status.
    row.request_ok = query_(kGetNext, &list, &status, &index) && status == SNMP_ERRORSTATUS_NOERROR;
    if (!row.request_ok) return row;
    row.type_name = OidComponents(binds_[0].name);
    // Any other value type leaves 0, which is not the Ethernet type, so the rules skip the row.
    if (binds_[0].value.asnType == ASN_INTEGER) row.type_value = binds_[0].value.asnValue.number;
    row.address_name = OidComponents(binds_[1].name);
    const AsnAny& value = binds_[1].value;
    // An interface without an address may have no bytes at all; the row then keeps an empty
    // address and is skipped for its length.
    if (value.asnType == ASN_OCTETSTRING && value.asnValue.string.stream) {
      const BYTE* bytes = value.asnValue.string.stream;
      row.address.assign(bytes, bytes + value.asnValue.string.length);
    }
    return row;
  }

 private:
  PFNSNMPEXTENSIONQUERY query_;
  SnmpVarBind binds_[2] = {};
};

// Asks get-next for the interface count, a single value whose instance name is the given one plus
// .0. Any failure gives 0, and the walk then makes no request.
long SnmpInterfaceCount(PFNSNMPEXTENSIONQUERY query) {
  AsnObjectIdentifier if_number{ARRAYSIZE(kIfNumber), kIfNumber};
  SnmpVarBind bind{};
  SnmpUtilOidCpy(&bind.name, &if_number);
  SnmpVarBindList list{&bind, 1};
  AsnInteger32 status = 0;
  AsnInteger32 index = 0;
  long count = 0;
  if (query(kGetNext, &list, &status, &index) && status == SNMP_ERRORSTATUS_NOERROR &&
      bind.value.asnType == ASN_INTEGER) {
    count = bind.value.asnValue.number;
  }
  // Runs after success and failure alike: the copied name has to be freed even when no value came
  // back.
  SnmpUtilVarBindFree(&bind);
  return count;
}

UCHAR RunNcb(NCB& ncb) { return Netbios(&ncb); }

class PlatformNetbios : public telemetry::NetbiosPort {
 public:
  bool EnumerateAdapters(std::vector<uint8_t>* numbers) override {
    LANA_ENUM lanas{};
    NCB ncb{};
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&lanas);
    ncb.ncb_length = sizeof(lanas);
    if (RunNcb(ncb) != NRC_GOODRET) return false;
    // The reported length is held to the array size, so the copy never reads past the structure.
    const size_t count = lanas.length < sizeof(lanas.lana) ? lanas.length : sizeof(lanas.lana);
    numbers->assign(lanas.lana, lanas.lana + count);
    return true;
  }
  // NetBIOS wants an adapter number reset before the process uses it for other commands, so the
  // rules call this before AdapterAddress.
  bool ResetAdapter(uint8_t number) override {
    NCB ncb{};
    ncb.ncb_command = NCBRESET;
    ncb.ncb_lana_num = number;
    return RunNcb(ncb) == NRC_GOODRET;
  }
  bool AdapterAddress(uint8_t number, uint8_t address[6]) override {
    // Adapter status and the name table after it.
    alignas(ADAPTER_STATUS) UCHAR status[600] = {};
    NCB ncb{};
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = number;
    // The call name is a fixed field padded with blanks, without a terminator; "*" in front asks
    // for the status of the local adapter.
    std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    ncb.ncb_callname[0] = '*';
    ncb.ncb_buffer = status;
    ncb.ncb_length = sizeof(status);
    if (RunNcb(ncb) != NRC_GOODRET) return false;
    std::memcpy(address, reinterpret_cast<const ADAPTER_STATUS*>(status)->adapter_address, 6);
    return true;
  }
};

bool StartWinsock() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 0), &data) == 0;
}

class PlatformSources : public telemetry::MacSources {
 public:
  // The leading :: picks the free function; without it the method would call itself for ever.
  bool StartWinsock() override { return ::StartWinsock(); }
  void Snmp(std::wstring& text) override { MacFromSnmp(text); }
  void Netbios(std::wstring& text) override { MacFromNetbios(text); }
  void AdapterList(std::wstring& text) override { MacFromAdapterList(text); }
  void AdapterAddresses(std::wstring& text) override { MacFromAdapterAddresses(text); }
};

// Pairs the malloc buffers with free; unique_ptr's default deleter cannot delete a void pointer.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::wstring QueryMacAddress() {
  PlatformSources sources;
  return telemetry::QueryMacAddressWith(sources);
}

void MacFromSnmp(std::wstring& text) {
  // Only from the system folder, its imports too: a copy beside the
  // installer is never loaded. Its libraries are loaded first, so that a
  // loader which looks for an import beside the program anyway (Wine) finds
  // them loaded. It stays loaded, as an SNMP extension expects.
  for (const wchar_t* name : {L"snmpapi.dll", L"iphlpapi.dll"})
    (void)platform::LoadSystemLibrary(name);
  HMODULE mib = platform::LoadSystemLibrary(L"inetmib1.dll");
  if (!mib) return;
  auto init = reinterpret_cast<PFNSNMPEXTENSIONINIT>(
      reinterpret_cast<void*>(GetProcAddress(mib, "SnmpExtensionInit")));
  auto query = reinterpret_cast<PFNSNMPEXTENSIONQUERY>(
      reinterpret_cast<void*>(GetProcAddress(mib, "SnmpExtensionQuery")));
  if (!init || !query) return;
  HANDLE trap_event = nullptr;
  AsnObjectIdentifier region{};
  (void)init(GetTickCount(), &trap_event, &region);  // the query tells whether it works
  const long count = SnmpInterfaceCount(query);
  SnmpColumns columns(query);
  if (auto mac = telemetry::WalkSnmpRows(columns, count)) text = *mac;
}

void MacFromNetbios(std::wstring& text) {
  PlatformNetbios port;
  telemetry::MacFromNetbiosWith(port, text);
}

void ListAdapters(std::vector<stNetPcInfo>& adapters) {
  ULONG size = 648;
  std::unique_ptr<void, FreeDeleter> buffer(std::malloc(size));
  if (!buffer) return;
  if (GetAdaptersInfo(static_cast<IP_ADAPTER_INFO*>(buffer.get()), &size) ==
      ERROR_BUFFER_OVERFLOW) {
    buffer.reset(std::malloc(size));
    if (!buffer) return;
  }
  auto* list = static_cast<IP_ADAPTER_INFO*>(buffer.get());
  if (GetAdaptersInfo(list, &size) != NO_ERROR) return;
  for (const IP_ADAPTER_INFO* a = list; a; a = a->Next) {
    stNetPcInfo info;
    info.ip_address = platform::AnsiToWide(a->IpAddressList.IpAddress.String);
    const UINT length = a->AddressLength < MAX_ADAPTER_ADDRESS_LENGTH ? a->AddressLength
                                                                      : MAX_ADAPTER_ADDRESS_LENGTH;
    info.physical_address = telemetry::FormatMacBytes(a->Address, length);
    info.subnet_mask = platform::AnsiToWide(a->IpAddressList.IpMask.String);
    info.gateway = platform::AnsiToWide(a->GatewayList.IpAddress.String);
    info.description = platform::AnsiToWide(a->Description);
    info.index = std::to_wstring(static_cast<int>(a->Index));
    info.adapter_name = platform::AnsiToWide(a->AdapterName);
    info.type_name = telemetry::AdapterTypeName(a->Type);
    adapters.push_back(info);
  }
}

void MacFromAdapterList(std::wstring& text) {
  std::vector<stNetPcInfo> adapters;
  ListAdapters(adapters);
  // If the listing failed, the vector is empty, nothing is chosen and the text stays unchanged.
  if (auto mac = telemetry::ChooseAdapterListMac(adapters)) text = *mac;
}

void MacFromAdapterAddresses(std::wstring& text) {
  // A fixed buffer, never grown: a list that does not fit yields nothing.
  alignas(IP_ADAPTER_ADDRESSES) BYTE buffer[368];
  auto* list = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer);
  ULONG size = sizeof(buffer);
  if (GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, list, &size) == ERROR_BUFFER_OVERFLOW) return;
  // The call may have changed size, so the second one is given the true capacity again.
  size = sizeof(buffer);
  if (GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, list, &size) != NO_ERROR) return;
  std::vector<std::vector<uint8_t>> addresses;
  for (const IP_ADAPTER_ADDRESSES* a = list; a; a = a->Next) {
    const ULONG length = a->PhysicalAddressLength < MAX_ADAPTER_ADDRESS_LENGTH
                             ? a->PhysicalAddressLength
                             : MAX_ADAPTER_ADDRESS_LENGTH;
    // An interface without a physical address adds an empty entry, which the six-byte rule passes
    // over.
    addresses.emplace_back(a->PhysicalAddress, a->PhysicalAddress + length);
  }
  if (auto mac = telemetry::ChooseAdapterAddressesMac(addresses)) text = *mac;
}
