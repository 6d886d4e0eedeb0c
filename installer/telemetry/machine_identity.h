// The machine's network-adapter address as text, from the platform's sources
// tried in a fixed order (see QueryMacAddressWith in mac_rules.h).
#pragma once

#include <string>
#include <vector>

#include "installer/telemetry/mac_rules.h"

// Upper-case address text; "00-00-00-00-00-00" or empty when no source found one.
std::wstring QueryMacAddress();

// The sources: each writes `text` only when it finds an address (NetBIOS
// with several adapters empties it).
void MacFromSnmp(std::wstring& text);
void MacFromNetbios(std::wstring& text);
void MacFromAdapterList(std::wstring& text);
void MacFromAdapterAddresses(std::wstring& text);

// Appends one record per adapter of the IP Helper adapter list.
void ListAdapters(std::vector<telemetry::stNetPcInfo>& adapters);
