/// @brief The facts gathered from a fake root folder and a fake processor: a
/// full machine, each source's fallback, a root with nothing in it, and the
/// level-2 cache of the processor the tests run on.
#include "tools/system_facts.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "tests/support/files.hpp"

namespace kelu {
namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The thirteen fact names in the order GatherFacts returns them; the empty-root test checks both
// the count and the order against this list.
const char* const kNames[] = {"Graphics Board", "Total Memory", "DAC Type", "OS Name",
                              "Total Physical Memory", "Memory Speed", "MoBo Manufacturer", "MoBo Model",
                              "Name Processors", "Max Clock Speed (+/- 5% MHz)", "Number Of Cores",
                              "ExtClock", "Cache L2 Processors"};

// A field of a structure's formatted area: `value` is stored little-endian at offset `at`, over
// `bytes` bytes (2 by default, 4 for the extended memory speed).
struct Field {
  int at;
  std::uint32_t value;
  int bytes = 2;
};

/// One SMBIOS structure: a formatted area of the given length with its
/// little-endian fields set, then its strings and the double NUL.
std::string Structure(int type, int length, const std::vector<Field>& fields, const std::string& strings = "") {
  // The area starts zero-filled, so any field not listed reads as zero; bytes 0 and 1 hold the
  // type and the length, as in every SMBIOS header.
  std::string s(static_cast<std::size_t>(length), '\0');
  s[0] = static_cast<char>(type);
  s[1] = static_cast<char>(length);
  // Each byte k takes bits 8k and up, so {0x15, 3200} stores 0x80 at 0x15 and 0x0C at 0x16.
  for (const Field& f : fields)
    for (int k = 0; k < f.bytes; ++k) s[static_cast<std::size_t>(f.at + k)] = static_cast<char>(f.value >> (8 * k));
  // The caller passes the strings without the last one's NUL: the two appended NULs end that
  // string and then the set. With no strings, the two NULs alone mark an empty set.
  return s + (strings.empty() ? std::string(2, '\0') : strings + std::string(2, '\0'));
}

// Processor with a 100 MHz bus and a name string, an empty memory slot, two
// modules of different speeds, the end marker.
const std::string kDmi = Structure(4, 0x30, {{0x12, 100}}, std::string("AM4\0AMD", 7)) +
                         Structure(17, 0x28, {{0x15, 0}}) + Structure(17, 0x28, {{0x15, 3200}}) +
                         Structure(17, 0x28, {{0x15, 3600}}) + Structure(127, 4, {});

/// CPUID leaves by number; a leaf not in the table is one the processor lacks.
using Leaves = std::map<std::uint32_t, CpuidLeaf>;

// The map is moved into the lambda, which owns it; Fake({}) stands for a machine with no CPUID at
// all.
Cpuid Fake(Leaves leaves) {
  return [leaves = std::move(leaves)](std::uint32_t leaf) -> std::optional<CpuidLeaf> {
    const auto it = leaves.find(leaf);
    if (it == leaves.end()) return std::nullopt;
    return it->second;
  };
}

/// Leaf 0: the highest basic leaf and the vendor text in EBX, EDX, ECX.
CpuidLeaf VendorLeaf(std::uint32_t highest, const char (&vendor)[13]) {
  // Packs four vendor characters into one register, the first character in the lowest byte, as the
  // processor returns them.
  const auto word = [&](int at) {
    std::uint32_t w = 0;
    for (int k = 3; k >= 0; --k) w = w << 8 | static_cast<unsigned char>(vendor[at + k]);
    return w;
  };
  // EAX, EBX, ECX, EDX: characters 0–3 go to EBX, 8–11 to ECX and 4–7 to EDX, so reading EBX, EDX,
  // ECX gives the text in order.
  return {highest, word(0), word(8), word(4)};
}

/// A processor with the frequency leaf (EBX in MHz) and the L2 leaf (ECX[31:16] in KB).
Leaves Intel(std::uint32_t mhz, std::uint32_t l2Kb) {
  // Leaf 0 reports 0x16 as its highest leaf, so the frequency leaf is in range; its EBX is the
  // figure the code takes, e.g. Intel(4700, 256) gives "4700 MHz". ECX >> 16 of the L2 leaf is
  // l2Kb.
  return {{0, VendorLeaf(0x16, "GenuineIntel")}, {0x16, {mhz / 2, mhz, 100, 0}}, {0x80000006, {0, 0, l2Kb << 16 | 0x6040, 0}}};
}
/// An AMD processor has no frequency leaf; one that claims it is not believed.
Leaves Amd(std::uint32_t l2Kb, bool claimsFrequencyLeaf = false) {
  // A highest basic leaf of 0x10 leaves 0x16 out of range; with the claim, 0x16 is both in range
  // and in the table.
  Leaves leaves = {{0, VendorLeaf(claimsFrequencyLeaf ? 0x16 : 0x10, "AuthenticAMD")},
                   {0x80000006, {0, 0, l2Kb << 16 | 0x6140, 0}}};
  // 4700 in EBX is what would show if the leaf were believed; the tests expect cpuinfo's 3700
  // instead.
  if (claimsFrequencyLeaf) leaves[0x16] = {4000, 4700, 100, 0};
  return leaves;
}

// Gives three figures that must not be mixed up: the "@ 1.80GHz" in the model name, a current
// clock of about 4000, and a cache size that is not an L2 size.
const char kIntelCpuinfo[] =
    "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\n"
    "cpu MHz\t\t: 3999.993\ncache size\t: 8192 KB\n";

// Creates any missing parent folders first, so files can be planted where the fixture has none,
// such as drm/card1 or usr/lib.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  vantorin::testing::WriteBytes(path, text);
}

// Each test gets its own copy of the fixture root. temp_ is held by pointer so that a test can
// call TearDown and SetUp again to start over from a fresh copy.
class SystemFacts : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<vantorin::testing::TempFolder>();
    root_ = temp_->path();
    fs::copy(KELU_FIXTURE_ROOT, root_, fs::copy_options::recursive);
    // Written after the copy, so this table replaces any DMI file the fixture holds.
    Write(root_ / "sys/firmware/dmi/tables/DMI", kDmi);
  }
  void TearDown() override { temp_.reset(); }

  // Keys the facts by name, so a case can check a few of them with at(), which throws on a name
  // that is missing.
  std::map<std::string, std::string> Gathered(const Leaves& leaves) const {
    std::map<std::string, std::string> facts;
    for (const Fact& fact : GatherFacts(root_, Fake(leaves))) facts[fact.name] = fact.value;
    return facts;
  }

  std::unique_ptr<vantorin::testing::TempFolder> temp_;
  fs::path root_;
};

TEST_F(SystemFacts, FullRootGivesTheThirteenPairsInOrder) {
  const Pairs expected = {
      {"Graphics Board", "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"},
      {"Total Memory", "16368 MB"},
      {"DAC Type", "2250 MHz"},
      {"OS Name", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64"},
      {"Total Physical Memory", "32057 MB"},
      {"Memory Speed", "3600 MT/s"},
      {"MoBo Manufacturer", "ASUSTeK COMPUTER INC."},
      {"MoBo Model", "ROG STRIX B550-F GAMING"},
      {"Name Processors", "AMD Ryzen 5 5600X 6-Core Processor"},
      {"Max Clock Speed (+/- 5% MHz)", "4850 MHz"},
      {"Number Of Cores", "2"},
      {"ExtClock", "100 MHz"},
      {"Cache L2 Processors", "512 KB"},
  };
  // The processor's own figures differ: what /sys states comes first.
  Pairs got;
  // Intel(9999, 9999) differs from every /sys figure (4850 MHz, 512 KB): the expected pairs show
  // that /sys wins.
  for (const Fact& fact : GatherFacts(root_, Fake(Intel(9999, 9999)))) got.emplace_back(fact.name, fact.value);
  EXPECT_EQ(got, expected);
}

// `expected` names only the facts a case checks. The default processor, Amd(4096), has no
// frequency leaf and a 4096 KB L2.
struct Fallback {
  const char* what;
  std::function<void(const fs::path& root)> change;
  Pairs expected;
  Leaves cpuid = Amd(4096);
};

TEST_F(SystemFacts, EachSourceFallsBackOrSaysUnknown) {
  const fs::path gpu = "sys/bus/pci/devices/0000:0a:00.0";
  const fs::path cpus = "sys/devices/system/cpu";
  const auto noCpufreq = [&](const fs::path& r) {
    // Takes cpufreq away from cpu0 to cpu3, so the clock must come from CPUID or cpuinfo.
    for (int c = 0; c < 4; ++c) fs::remove_all(r / cpus / ("cpu" + std::to_string(c)) / "cpufreq");
  };
  const auto noL2 = [&](const fs::path& r) { fs::remove_all(r / cpus / "cpu0/cache/index2"); };
  const Fallback cases[] = {
      {"no VRAM size: the PCI regions are no measure of it",
       [&](const fs::path& r) { fs::remove(r / gpu / "mem_info_vram_total"); },
       {{"Total Memory", "Unknown"}}},
      {"no clock levels: the i915 maximum", [&](const fs::path& r) {
         // With the clock levels gone, an i915 maximum planted under drm/card1 becomes the DAC
         // Type.
         fs::remove(r / gpu / "pp_dpm_sclk");
         Write(r / gpu / "drm/card1/gt_max_freq_mhz", "1550\n");
       },
       {{"DAC Type", "1550 MHz"}}},
      {"no graphics clock", [&](const fs::path& r) { fs::remove(r / gpu / "pp_dpm_sclk"); },
       {{"DAC Type", "Unknown"}}},
      {"no display device", [&](const fs::path& r) {
         // Both display devices go, 0a and 0b, so no other device can take the place of the first.
         fs::remove_all(r / gpu);
         fs::remove_all(r / "sys/bus/pci/devices/0000:0b:00.0");
       },
       {{"Graphics Board", "Unknown"}, {"Total Memory", "Unknown"}, {"DAC Type", "Unknown"}}},
      {"no pci.ids", [&](const fs::path& r) { fs::remove(r / "usr/share/misc/pci.ids"); },
       {{"Graphics Board", "Unknown"}, {"Total Memory", "16368 MB"}}},
      {"damaged pci.ids", [&](const fs::path& r) { Write(r / "usr/share/misc/pci.ids", "1002 x\n\tzz\n"); },
       {{"Graphics Board", "Unknown"}}},
      {"device missing from pci.ids", [&](const fs::path& r) { Write(r / gpu / "device", "0x7fff\n"); },
       {{"Graphics Board", "Unknown"}}},
      {"os-release under /usr/lib, quoted with single quotes", [&](const fs::path& r) {
         fs::remove(r / "etc/os-release");
         // The backslash-escaped quotes inside the single quotes must come out as plain quotes:
         // Arch 'Linux'.
         Write(r / "usr/lib/os-release", "NAME=x\nPRETTY_NAME='Arch \\'Linux\\''\n");
       },
       {{"OS Name", "Arch 'Linux', kernel 6.1.0-18-amd64"}}},
      {"no kernel release", [&](const fs::path& r) { fs::remove(r / "proc/sys/kernel/osrelease"); },
       {{"OS Name", "Debian GNU/Linux 12 (bookworm)"}}},
      {"no os-release", [&](const fs::path& r) { fs::remove(r / "etc/os-release"); },
       {{"OS Name", "Linux 6.1.0-18-amd64"}}},
      {"no SMBIOS tables (not root)", [&](const fs::path& r) { fs::remove(r / "sys/firmware/dmi/tables/DMI"); },
       {{"Memory Speed", "Unknown"}, {"ExtClock", "Unknown"}}},
      {"SMBIOS extended memory speed", [&](const fs::path& r) {
         // The legacy speed of 0xffff sends the reader to the 4-byte field at 0x54. The table has
         // no type-4 structure, so ExtClock is Unknown.
         Write(r / "sys/firmware/dmi/tables/DMI",
               Structure(17, 0x5c, {{0x15, 0xffff}, {0x54, 6400, 4}}) + Structure(127, 4, {}));
       },
       {{"Memory Speed", "6400 MT/s"}, {"ExtClock", "Unknown"}}},
      {"SMBIOS table cut short", [&](const fs::path& r) {
         // Ends 10 bytes into the first memory device, before its speed at 0x15: the processor
         // structure stays whole (100 MHz) and the memory speed is lost.
         Write(r / "sys/firmware/dmi/tables/DMI", kDmi.substr(0, kDmi.find(std::string("\x11\x28", 2)) + 10));
       },
       {{"Memory Speed", "Unknown"}, {"ExtClock", "100 MHz"}}},
      {"no cpufreq, AMD: the current clock of cpuinfo", noCpufreq, {{"Max Clock Speed (+/- 5% MHz)", "3700 MHz"}}},
      {"no cpufreq, AMD claiming the frequency leaf: not believed", noCpufreq,
       {{"Max Clock Speed (+/- 5% MHz)", "3700 MHz"}}, Amd(4096, true)},
      {"no cpufreq, Intel: the frequency leaf", noCpufreq, {{"Max Clock Speed (+/- 5% MHz)", "4700 MHz"}},
       Intel(4700, 256)},
      {"no cpufreq, Intel with the frequency leaf zero: the model name's clock; no L2 in /sys",
       [&](const fs::path& r) {
         noCpufreq(r);
         noL2(r);
         // Intel(0, 256) makes the frequency leaf report zero, so "@ 1.80GHz" in the model name
         // gives 1800; the L2 comes from the processor's leaf, 256 KB.
         Write(r / "proc/cpuinfo", kIntelCpuinfo);
       },
       {{"Max Clock Speed (+/- 5% MHz)", "1800 MHz"}, {"Cache L2 Processors", "256 KB"}}, Intel(0, 256)},
      {"no cpufreq, no CPUID: the model name's clock in MHz",
       [&](const fs::path& r) {
         noCpufreq(r);
         // With no CPUID, the clock comes from the model name's "1133MHz", not from the cpu MHz
         // line's 800.
         Write(r / "proc/cpuinfo", "model name\t: Intel(R) Pentium(R) III CPU family      1133MHz\ncpu MHz\t: 800.0\n");
       },
       {{"Max Clock Speed (+/- 5% MHz)", "1133 MHz"}}, {}},
      {"no topology", [&](const fs::path& r) {
         for (int c = 0; c < 4; ++c) fs::remove_all(r / cpus / ("cpu" + std::to_string(c)) / "topology");
       },
       {{"Number Of Cores", "Unknown"}}},
      {"two packages", [&](const fs::path& r) {
         // Puts cpu2 and cpu3 in package 1; the expected core count goes from 2 to 4.
         Write(r / cpus / "cpu2/topology/physical_package_id", "1\n");
         Write(r / cpus / "cpu3/topology/physical_package_id", "1\n");
       },
       {{"Number Of Cores", "4"}}},
      {"no level-2 cache in /sys: the processor's", noL2, {{"Cache L2 Processors", "4096 KB"}}},
      {"no level-2 cache in /sys, L2 leaf zero", noL2, {{"Cache L2 Processors", "Unknown"}}, Amd(0)},
      {"no level-2 cache in /sys and no CPUID: cpuinfo's cache size is no L2 size",
       [&](const fs::path& r) {
         noL2(r);
         // This cpuinfo has "cache size: 8192 KB", which must not be taken as the L2, so the
         // result is Unknown.
         Write(r / "proc/cpuinfo", kIntelCpuinfo);
       },
       {{"Cache L2 Processors", "Unknown"}}, {}},
      {"cache size in MB", [&](const fs::path& r) { Write(r / cpus / "cpu0/cache/index2/size", "2M\n"); },
       {{"Cache L2 Processors", "2 MB"}}},
      {"empty board files", [&](const fs::path& r) {
         Write(r / "sys/class/dmi/id/board_vendor", "\n");
         // A file holding only blanks counts as empty, so both facts are Unknown.
         Write(r / "sys/class/dmi/id/board_name", "  \n");
       },
       {{"MoBo Manufacturer", "Unknown"}, {"MoBo Model", "Unknown"}}},
      {"no cpuinfo and no cpufreq", [&](const fs::path& r) {
         fs::remove(r / "proc/cpuinfo");
         // The AMD processor has no frequency leaf, so with cpuinfo and cpufreq both gone no
         // source is left for the clock.
         noCpufreq(r);
       },
       {{"Name Processors", "Unknown"}, {"Max Clock Speed (+/- 5% MHz)", "Unknown"}}},
      {"no meminfo", [&](const fs::path& r) { fs::remove(r / "proc/meminfo"); },
       {{"Total Physical Memory", "Unknown"}}},
  };
  for (const Fallback& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, so no case's changes carry over into the next.
    TearDown();
    SetUp();
    c.change(root_);
    const auto facts = Gathered(c.cpuid);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(facts.at(name), value) << name;
  }
}

TEST(SystemFactsEmpty, EmptyRootGivesThirteenUnknownFacts) {
  const vantorin::testing::TempFolder root;
  // An empty root and no CPUID leave no source at all for any fact.
  const auto facts = GatherFacts(root.path(), Fake({}));
  ASSERT_EQ(facts.size(), std::size(kNames));
  for (std::size_t k = 0; k < facts.size(); ++k) {
    EXPECT_EQ(facts[k].name, kNames[k]);
    EXPECT_EQ(facts[k].value, "Unknown") << kNames[k];
  }
}

// Compares the real processor's L2 leaf, read with the compiler's own CPUID intrinsic, with what
// GatherFacts reports on an empty root, where /sys cannot answer.
TEST(SystemFactsEmpty, LevelTwoCacheIsWhatThisProcessorReports) {
  std::string expected = kUnknown;
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid fails for a leaf above the processor's highest extended leaf, and a zero size also
  // means Unknown. On other architectures expected stays Unknown.
  if (__get_cpuid(0x80000006, &eax, &ebx, &ecx, &edx) && ecx >> 16) expected = std::to_string(ecx >> 16) + " KB";
#endif
  const vantorin::testing::TempFolder root;
  const auto facts = GatherFacts(root.path(), ProcessorCpuid);
  EXPECT_EQ(facts.back().name, "Cache L2 Processors");
  EXPECT_EQ(facts.back().value, expected);
}

}  // namespace
}  // namespace kelu
