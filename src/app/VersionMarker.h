#pragma once

class TdmTaxreturn;
class TClientEncryptDecrypt;

// Rewrites "Version.TST" in the data folder with the current data-format marker, every time
// the start window becomes active. Failures stay silent (no data folder yet on a first run).
namespace VersionMarker {

inline constexpr const char16_t *kCurrentVersion = u"10001";

void refresh(TdmTaxreturn &dm, const TClientEncryptDecrypt &client);

} // namespace VersionMarker
