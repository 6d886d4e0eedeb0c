/*
 * Builds a ZIP archive as a byte vector from a list of entry plans. For each plan, BuildZip
 * compresses the data or keeps it plain, applies the damage asked for, appends a local header and
 * the bytes to the output, and collects the matching central record in a second buffer. That
 * buffer and the end record follow after the last entry. Numbers are written lowest byte first,
 * whatever the byte order of the host.
 */
#include "tests/archive/zip_builder.h"

#include <zlib.h>

#include <algorithm>

namespace archive_test {
namespace {

void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutBytes(std::vector<uint8_t>* out, const std::string& bytes) {
  out->insert(out->end(), bytes.begin(), bytes.end());
}

// Negative window bits make zlib write a bare deflate stream without its own header and checksum,
// which is what ZIP method 8 holds. The buffer is larger than deflateBound, so one Z_FINISH call
// completes the stream.
std::string RawDeflate(const std::string& data) {
  z_stream z = {};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::string Le32(uint32_t value) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return s;
}

std::string ExtraBlock(const char tag[2], const std::string& data) {
  std::string s{tag[0], tag[1]};
  s.push_back(static_cast<char>(data.size() & 0xFF));
  s.push_back(static_cast<char>(data.size() >> 8));
  return s + data;
}

std::vector<uint8_t> BuildZip(const std::vector<ZipEntryPlan>& entries) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> central;
  for (const ZipEntryPlan& e : entries) {
    std::string stored = e.deflate ? RawDeflate(e.data) : e.data;
    if (e.garble_compressed) {
      // The length stays the same; a first byte of 0xFF announces the reserved block type 3, which
      // inflate rejects.
      for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<char>(0xFF - i);
    }
    // The cut is capped at the stream's length: cutting 50 from 10 bytes leaves 0. Both headers
    // record the shortened size.
    stored.resize(stored.size() - std::min(e.cut_compressed, stored.size()));
    uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
    if (e.bad_crc) crc ^= 0x5A5A5A5A;
    // An override changes only the recorded number, not how the bytes were made.
    const uint16_t method =
        e.method_override >= 0 ? static_cast<uint16_t>(e.method_override) : (e.deflate ? 8 : 0);
    // Taken before the local header is appended, as the central record must point at that header's
    // first byte.
    const uint32_t offset = static_cast<uint32_t>(out.size());

    Put32(&out, e.bad_local_signature ? 0x04034b51 : 0x04034b50);
    Put16(&out, 20);
    Put16(&out, e.flags);
    Put16(&out, method);
    Put16(&out, e.dos_time);
    Put16(&out, e.dos_date);
    Put32(&out, crc);
    Put32(&out, static_cast<uint32_t>(stored.size()));
    Put32(&out, static_cast<uint32_t>(e.data.size()));
    Put16(&out, static_cast<uint32_t>(e.name.size()));
    Put16(&out, static_cast<uint32_t>(e.local_extra.size()));
    PutBytes(&out, e.name);
    PutBytes(&out, e.local_extra);
    PutBytes(&out, stored);

    Put32(&central, 0x02014b50);
    Put16(&central, e.version_made_by);
    Put16(&central, 20);
    Put16(&central, e.flags);
    Put16(&central, method);
    Put16(&central, e.dos_time);
    Put16(&central, e.dos_date);
    Put32(&central, crc);
    Put32(&central, static_cast<uint32_t>(stored.size()));
    Put32(&central, static_cast<uint32_t>(e.data.size()));
    Put16(&central, static_cast<uint32_t>(e.name.size()));
    Put16(&central, 0);  // the central record carries no extra field
    Put16(&central, 0);
    Put16(&central, 0);
    Put16(&central, 0);
    Put32(&central, e.external_attributes);
    Put32(&central, offset);
    PutBytes(&central, e.name);
  }
  // Read before the directory is appended, so it marks where the directory starts.
  const uint32_t central_offset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  Put32(&out, 0x06054b50);
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, static_cast<uint32_t>(entries.size()));
  Put16(&out, static_cast<uint32_t>(entries.size()));
  Put32(&out, static_cast<uint32_t>(central.size()));
  Put32(&out, central_offset);
  Put16(&out, 0);
  return out;
}

}  // namespace archive_test
