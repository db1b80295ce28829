/// @brief Gathers the thirteen facts from /proc, /sys, os-release, the SMBIOS
/// tables and pci.ids below a root folder, and from the processor's CPUID.
#include "tools/system_facts.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csetjmp>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

extern "C" {
#include <pci/pci.h>
}

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kelu {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kDisplayClass = 0x03;  // PCI base class of display controllers
constexpr int kSmbiosProcessor = 4;        // SMBIOS structure types
constexpr int kSmbiosMemoryDevice = 17;
constexpr int kSmbiosEnd = 127;
constexpr std::uint32_t kCpuidVendor = 0;            // vendor text in EBX, EDX, ECX
constexpr std::uint32_t kCpuidFrequency = 0x16;      // Intel: EBX[15:0] the highest clock in MHz
constexpr std::uint32_t kCpuidL2Cache = 0x80000006;  // Intel and AMD: ECX[31:16] the L2 size in KB

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

/// The first line of a small file, trimmed; nullopt when missing or empty.
std::optional<std::string> ReadValue(const fs::path& path) {
  const auto text = ReadText(path);
  if (!text) return std::nullopt;
  std::string line = Trim(std::string_view(*text).substr(0, text->find('\n')));
  if (line.empty()) return std::nullopt;
  return line;
}

/// A whole unsigned number in the given base ("0x" allowed for base 16).
std::optional<std::uint64_t> ParseNumber(std::string_view text, int base = 10) {
  if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ReadNumber(const fs::path& path, int base = 10) {
  const auto text = ReadValue(path);
  return text ? ParseNumber(*text, base) : std::nullopt;
}

/// The folder's entries, sorted by name so the first device is always the same.
std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

/// The value of the first "name : value" line of a /proc file such as cpuinfo.
std::optional<std::string> ProcField(const std::string& text, std::string_view name) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || Trim(std::string_view(line).substr(0, colon)) != name) continue;
    std::string value = Trim(std::string_view(line).substr(colon + 1));
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

std::string Megahertz(std::uint64_t mhz) { return std::to_string(mhz) + " MHz"; }
std::string Megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// ---- graphics -------------------------------------------------------------

struct DisplayDevice {
  fs::path dir;
  unsigned vendor = 0, device = 0;
};

/// The first display-class device on the PCI bus, in bus-address order.
std::optional<DisplayDevice> FirstDisplayDevice(const fs::path& root) {
  for (const auto& dir : SortedEntries(root / "sys/bus/pci/devices")) {
    const auto cls = ReadNumber(dir / "class", 16);
    if (!cls || ((*cls >> 16) & 0xff) != kDisplayClass) continue;
    const auto vendor = ReadNumber(dir / "vendor", 16), device = ReadNumber(dir / "device", 16);
    if (vendor && device)
      return DisplayDevice{dir, static_cast<unsigned>(*vendor), static_cast<unsigned>(*device)};
  }
  return std::nullopt;
}

// libpci ends the process through its error hook on a damaged pci.ids; the
// hook jumps back to the lookup instead. Only C frames lie in between.
std::jmp_buf pciFailure;
[[noreturn]] void PciError(char*, ...) { std::longjmp(pciFailure, 1); }
void PciQuiet(char*, ...) {}

/// Vendor and device name from the pci.ids below root, through libpci.
std::optional<std::string> PciName(const fs::path& root, unsigned vendor, unsigned device) {
  pci_access* pci = pci_alloc();
  pci->error = PciError;
  pci->warning = PciQuiet;
  pci->debug = PciQuiet;
  // libpci's compiled-in list path (it falls back from "x.gz" to "x"), below root.
  std::string ids = (root / fs::path(pci->id_file_name).relative_path()).string();
  pci_set_name_list_path(pci, ids.data(), 0);
  char name[256];
  const char* volatile found = nullptr;
  if (setjmp(pciFailure) == 0)
    found = pci_lookup_name(pci, name, sizeof name,
                            PCI_LOOKUP_VENDOR | PCI_LOOKUP_DEVICE | PCI_LOOKUP_NO_NUMBERS | PCI_LOOKUP_NO_HWDB,
                            vendor, device);
  std::optional<std::string> result;
  if (found) result = std::string(found);
  pci_cleanup(pci);
  return result;
}

/// The board's memory as its driver states it (amdgpu). The PCI regions are
/// no measure of it: most boards show a fixed 256 MB window, others a window
/// over all of it, so there is no guess from them.
std::optional<std::string> GraphicsMemory(const fs::path& dir) {
  if (const auto vram = ReadNumber(dir / "mem_info_vram_total"); vram && *vram > 0) return Megabytes(*vram);
  return std::nullopt;
}

/// The highest shader-clock level of amdgpu ("1: 2100Mhz *"), else i915's
/// highest GPU frequency.
std::optional<std::string> GraphicsClock(const fs::path& dir) {
  if (const auto text = ReadText(dir / "pp_dpm_sclk")) {
    std::istringstream lines(*text);
    std::uint64_t highest = 0;
    for (std::string line; std::getline(lines, line);) {
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      if (const auto mhz = ParseNumber(Trim(std::string_view(line).substr(colon + 1)))) highest = std::max(highest, *mhz);
    }
    if (highest > 0) return Megahertz(highest);
  }
  for (const auto& card : SortedEntries(dir / "drm"))
    if (const auto mhz = ReadNumber(card / "gt_max_freq_mhz"); mhz && *mhz > 0) return Megahertz(*mhz);
  return std::nullopt;
}

// ---- operating system and memory -----------------------------------------

/// PRETTY_NAME of os-release without its shell quoting.
std::optional<std::string> PrettyName(const fs::path& root) {
  auto text = ReadText(root / "etc/os-release");
  if (!text) text = ReadText(root / "usr/lib/os-release");
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    std::string value = Trim(std::string_view(line).substr(12));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    std::string plain;
    for (std::size_t k = 0; k < value.size(); ++k) {
      if (value[k] == '\\' && k + 1 < value.size()) ++k;
      plain += value[k];
    }
    if (!plain.empty()) return plain;
  }
  return std::nullopt;
}

std::optional<std::string> OsName(const fs::path& root) {
  const auto name = PrettyName(root);
  const auto kernel = ReadValue(root / "proc/sys/kernel/osrelease");
  if (name && kernel) return *name + ", kernel " + *kernel;
  if (name) return name;
  if (kernel) return "Linux " + *kernel;
  return std::nullopt;
}

std::optional<std::string> PhysicalMemory(const fs::path& root) {
  const auto text = ReadText(root / "proc/meminfo");
  if (!text) return std::nullopt;
  const auto field = ProcField(*text, "MemTotal");  // "16318496 kB"
  if (!field) return std::nullopt;
  const auto kb = ParseNumber(field->substr(0, field->find(' ')));
  if (!kb) return std::nullopt;
  return std::to_string(*kb / 1024) + " MB";
}

/// Speeds from the SMBIOS tables (readable by root only): the fastest
/// memory device, and the processor's external clock.
struct SmbiosClocks {
  std::optional<std::string> memorySpeed, externalClock;
};

std::uint32_t Little(const std::string& data, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int k = bytes - 1; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(data[at + k]);
  return value;
}

SmbiosClocks ReadSmbios(const fs::path& root) {
  SmbiosClocks clocks;
  const auto table = ReadText(root / "sys/firmware/dmi/tables/DMI");
  if (!table) return clocks;
  const std::string& d = *table;
  std::uint32_t fastest = 0;
  std::size_t at = 0;
  while (at + 4 <= d.size()) {
    const int type = static_cast<unsigned char>(d[at]);
    const std::size_t length = static_cast<unsigned char>(d[at + 1]);
    if (type == kSmbiosEnd || length < 4 || at + length > d.size()) break;
    if (type == kSmbiosMemoryDevice && length >= 0x17) {
      std::uint32_t speed = Little(d, at + 0x15, 2);  // MT/s; 0 unknown or empty slot
      if (speed == 0xffff && length >= 0x58) speed = Little(d, at + 0x54, 4);  // extended speed
      if (speed != 0xffff) fastest = std::max(fastest, speed);
    }
    if (type == kSmbiosProcessor && length >= 0x14 && !clocks.externalClock) {
      if (const std::uint32_t mhz = Little(d, at + 0x12, 2); mhz != 0) clocks.externalClock = Megahertz(mhz);
    }
    // The formatted area is followed by its strings, ended by two NULs.
    const auto strings_end = d.find(std::string_view("\0\0", 2), at + length);
    if (strings_end == std::string::npos) break;
    at = strings_end + 2;
  }
  if (fastest > 0) clocks.memorySpeed = std::to_string(fastest) + " MT/s";
  return clocks;
}

// ---- processor --------------------------------------------------------------

std::vector<fs::path> CpuFolders(const fs::path& root) {
  std::vector<fs::path> cpus;
  for (const auto& dir : SortedEntries(root / "sys/devices/system/cpu")) {
    const std::string name = dir.filename().string();
    if (name.size() > 3 && name.starts_with("cpu") && name.find_first_not_of("0123456789", 3) == std::string::npos)
      cpus.push_back(dir);
  }
  return cpus;
}

/// "GenuineIntel", "AuthenticAMD" and so on; empty without CPUID.
std::string CpuVendor(const Cpuid& cpuid) {
  const auto leaf = cpuid(kCpuidVendor);
  if (!leaf) return {};
  std::string vendor;
  for (std::uint32_t word : {leaf->ebx, leaf->edx, leaf->ecx})
    for (int k = 0; k < 4; ++k) vendor += static_cast<char>(word >> (8 * k));
  return vendor;
}

/// The clock that a model name carries ("... CPU @ 2.40GHz"), in MHz.
std::optional<std::uint64_t> NameClock(const std::string& name) {
  for (const auto& [unit, factor] : {std::pair{"GHz", 1000.0}, std::pair{"MHz", 1.0}}) {
    const auto at = name.find(unit);
    if (at == std::string::npos) continue;
    std::size_t end = at;
    if (end > 0 && name[end - 1] == ' ') --end;
    std::size_t begin = end;
    while (begin > 0 && (std::isdigit(static_cast<unsigned char>(name[begin - 1])) || name[begin - 1] == '.')) --begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(name.data() + begin, name.data() + end, value);
    if (error == std::errc() && stop == name.data() + end && value > 0)
      return static_cast<std::uint64_t>(value * factor + 0.5);
  }
  return std::nullopt;
}

/// The highest clock that the kernel or the processor states: cpufreq's
/// maximum over all processors, else Intel's CPUID frequency leaf, else the
/// figure in the model name; the current clock ("cpu MHz") only when none
/// of them is there.
std::optional<std::string> MaxClock(const fs::path& root, const std::optional<std::string>& cpuinfo,
                                    const Cpuid& cpuid) {
  std::uint64_t khz = 0;
  for (const auto& cpu : CpuFolders(root))
    if (const auto max = ReadNumber(cpu / "cpufreq/cpuinfo_max_freq")) khz = std::max(khz, *max);
  if (khz > 0) return Megahertz((khz + 500) / 1000);
  // Other vendors give the leaf no such meaning where they have it at all.
  if (CpuVendor(cpuid) == "GenuineIntel")
    if (const auto leaf = cpuid(kCpuidFrequency); leaf && (leaf->ebx & 0xffff) > 0)
      return Megahertz(leaf->ebx & 0xffff);
  if (!cpuinfo) return std::nullopt;
  if (const auto name = ProcField(*cpuinfo, "model name"))
    if (const auto mhz = NameClock(*name)) return Megahertz(*mhz);
  const auto mhz = ProcField(*cpuinfo, "cpu MHz");  // "2600.000"
  if (!mhz) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(mhz->data(), mhz->data() + mhz->size(), value);
  if (error != std::errc() || value <= 0) return std::nullopt;
  return Megahertz(static_cast<std::uint64_t>(value + 0.5));
}

/// Physical cores: distinct (package, die, core) triples of the topology.
std::optional<std::string> PhysicalCores(const fs::path& root) {
  std::set<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> cores;
  for (const auto& cpu : CpuFolders(root)) {
    const fs::path topology = cpu / "topology";
    const auto package = ReadNumber(topology / "physical_package_id");
    const auto core = ReadNumber(topology / "core_id");
    if (package && core) cores.emplace(*package, ReadNumber(topology / "die_id").value_or(0), *core);
  }
  if (cores.empty()) return std::nullopt;
  return std::to_string(cores.size());
}

/// The level-2 data or unified cache of the first processor ("2048K"), else
/// the size the processor reports. cpuinfo's "cache size" is no L2 size: on
/// many Intel processors it is the last-level cache.
std::optional<std::string> CacheL2(const fs::path& root, const Cpuid& cpuid) {
  for (const auto& index : SortedEntries(root / "sys/devices/system/cpu/cpu0/cache")) {
    if (ReadValue(index / "level") != "2" || ReadValue(index / "type") == "Instruction") continue;
    const auto size = ReadValue(index / "size");
    if (!size) continue;
    const auto digits = size->find_first_not_of("0123456789");
    if (digits == 0) continue;
    const std::string unit = digits == std::string::npos ? "" : size->substr(digits);
    const std::string number = size->substr(0, digits);
    if (unit == "K") return number + " KB";
    if (unit == "M") return number + " MB";
    return *size;
  }
  // Intel and AMD (and Hygon, Zhaoxin) alike give the L2 size in KB here.
  if (const auto leaf = cpuid(kCpuidL2Cache); leaf && (leaf->ecx >> 16) > 0)
    return std::to_string(leaf->ecx >> 16) + " KB";
  return std::nullopt;
}

}  // namespace

std::optional<CpuidLeaf> ProcessorCpuid(std::uint32_t leaf) {
#if defined(__x86_64__) || defined(__i386__)
  // __get_cpuid_count checks the leaf against the highest one of its range.
  CpuidLeaf r;
  if (__get_cpuid_count(leaf, 0, &r.eax, &r.ebx, &r.ecx, &r.edx)) return r;
#else
  (void)leaf;
#endif
  return std::nullopt;
}

std::vector<Fact> GatherFacts(const fs::path& root, const Cpuid& cpuid) {
  std::optional<std::string> board, boardMemory, boardClock;
  if (const auto display = FirstDisplayDevice(root)) {
    board = PciName(root, display->vendor, display->device);
    boardMemory = GraphicsMemory(display->dir);
    boardClock = GraphicsClock(display->dir);
  }
  const auto cpuinfo = ReadText(root / "proc/cpuinfo");
  const SmbiosClocks smbios = ReadSmbios(root);
  const fs::path dmi = root / "sys/class/dmi/id";

  const std::pair<const char*, std::optional<std::string>> found[] = {
      {"Graphics Board", board},
      {"Total Memory", boardMemory},
      {"DAC Type", boardClock},
      {"OS Name", OsName(root)},
      {"Total Physical Memory", PhysicalMemory(root)},
      {"Memory Speed", smbios.memorySpeed},
      {"MoBo Manufacturer", ReadValue(dmi / "board_vendor")},
      {"MoBo Model", ReadValue(dmi / "board_name")},
      {"Name Processors", cpuinfo ? ProcField(*cpuinfo, "model name") : std::nullopt},
      {"Max Clock Speed (+/- 5% MHz)", MaxClock(root, cpuinfo, cpuid)},
      {"Number Of Cores", PhysicalCores(root)},
      {"ExtClock", smbios.externalClock},
      {"Cache L2 Processors", CacheL2(root, cpuid)},
  };
  std::vector<Fact> facts;
  for (const auto& [name, value] : found) facts.push_back({name, value.value_or(kUnknown)});
  return facts;
}

}  // namespace kelu
