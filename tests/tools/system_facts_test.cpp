/// @brief The facts gathered from a fake root folder: a full machine, each
/// source's fallback, and a root with nothing in it.
#include "tools/system_facts.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "tests/support/files.hpp"

namespace kelu {
namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const char* const kNames[] = {"Graphics Board", "Total Memory", "DAC Type", "OS Name",
                              "Total Physical Memory", "Memory Speed", "MoBo Manufacturer", "MoBo Model",
                              "Name Processors", "Max Clock Speed (+/- 5% MHz)", "Number Of Cores",
                              "ExtClock", "Cache L2 Processors"};

struct Field {
  int at;
  std::uint32_t value;
  int bytes = 2;
};

/// One SMBIOS structure: a formatted area of the given length with its
/// little-endian fields set, then its strings and the double NUL.
std::string Structure(int type, int length, const std::vector<Field>& fields, const std::string& strings = "") {
  std::string s(static_cast<std::size_t>(length), '\0');
  s[0] = static_cast<char>(type);
  s[1] = static_cast<char>(length);
  for (const Field& f : fields)
    for (int k = 0; k < f.bytes; ++k) s[static_cast<std::size_t>(f.at + k)] = static_cast<char>(f.value >> (8 * k));
  return s + (strings.empty() ? std::string(2, '\0') : strings + std::string(2, '\0'));
}

// Processor with a 100 MHz bus and a name string, an empty memory slot, two
// modules of different speeds, the end marker.
const std::string kDmi = Structure(4, 0x30, {{0x12, 100}}, std::string("AM4\0AMD", 7)) +
                         Structure(17, 0x28, {{0x15, 0}}) + Structure(17, 0x28, {{0x15, 3200}}) +
                         Structure(17, 0x28, {{0x15, 3600}}) + Structure(127, 4, {});

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  vantorin::testing::WriteBytes(path, text);
}

class SystemFacts : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<vantorin::testing::TempFolder>();
    root_ = temp_->path();
    fs::copy(KELU_FIXTURE_ROOT, root_, fs::copy_options::recursive);
    Write(root_ / "sys/firmware/dmi/tables/DMI", kDmi);
  }
  void TearDown() override { temp_.reset(); }

  std::map<std::string, std::string> Gathered() const {
    std::map<std::string, std::string> facts;
    for (const Fact& fact : GatherFacts(root_)) facts[fact.name] = fact.value;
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
  Pairs got;
  for (const Fact& fact : GatherFacts(root_)) got.emplace_back(fact.name, fact.value);
  EXPECT_EQ(got, expected);
}

struct Fallback {
  const char* what;
  std::function<void(const fs::path& root)> change;
  Pairs expected;
};

TEST_F(SystemFacts, EachSourceFallsBackOrSaysUnknown) {
  const fs::path gpu = "sys/bus/pci/devices/0000:0a:00.0";
  const fs::path cpus = "sys/devices/system/cpu";
  const Fallback cases[] = {
      {"no VRAM size: the largest prefetchable BAR",
       [&](const fs::path& r) { fs::remove(r / gpu / "mem_info_vram_total"); },
       {{"Total Memory", "16384 MB"}}},
      {"no VRAM size and no BARs", [&](const fs::path& r) {
         fs::remove(r / gpu / "mem_info_vram_total");
         fs::remove(r / gpu / "resource");
       },
       {{"Total Memory", "Unknown"}}},
      {"no clock levels: the i915 maximum", [&](const fs::path& r) {
         fs::remove(r / gpu / "pp_dpm_sclk");
         Write(r / gpu / "drm/card1/gt_max_freq_mhz", "1550\n");
       },
       {{"DAC Type", "1550 MHz"}}},
      {"no graphics clock", [&](const fs::path& r) { fs::remove(r / gpu / "pp_dpm_sclk"); },
       {{"DAC Type", "Unknown"}}},
      {"no display device", [&](const fs::path& r) {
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
         Write(r / "sys/firmware/dmi/tables/DMI",
               Structure(17, 0x5c, {{0x15, 0xffff}, {0x54, 6400, 4}}) + Structure(127, 4, {}));
       },
       {{"Memory Speed", "6400 MT/s"}, {"ExtClock", "Unknown"}}},
      {"SMBIOS table cut short", [&](const fs::path& r) {
         Write(r / "sys/firmware/dmi/tables/DMI", kDmi.substr(0, kDmi.find(std::string("\x11\x28", 2)) + 10));
       },
       {{"Memory Speed", "Unknown"}, {"ExtClock", "100 MHz"}}},
      {"no cpufreq: cpu MHz of cpuinfo",
       [&](const fs::path& r) {
         for (int c = 0; c < 4; ++c) fs::remove_all(r / cpus / ("cpu" + std::to_string(c)) / "cpufreq");
       },
       {{"Max Clock Speed (+/- 5% MHz)", "3700 MHz"}}},
      {"no topology", [&](const fs::path& r) {
         for (int c = 0; c < 4; ++c) fs::remove_all(r / cpus / ("cpu" + std::to_string(c)) / "topology");
       },
       {{"Number Of Cores", "Unknown"}}},
      {"two packages", [&](const fs::path& r) {
         Write(r / cpus / "cpu2/topology/physical_package_id", "1\n");
         Write(r / cpus / "cpu3/topology/physical_package_id", "1\n");
       },
       {{"Number Of Cores", "4"}}},
      {"no level-2 cache", [&](const fs::path& r) { fs::remove_all(r / cpus / "cpu0/cache/index2"); },
       {{"Cache L2 Processors", "Unknown"}}},
      {"cache size in MB", [&](const fs::path& r) { Write(r / cpus / "cpu0/cache/index2/size", "2M\n"); },
       {{"Cache L2 Processors", "2 MB"}}},
      {"empty board files", [&](const fs::path& r) {
         Write(r / "sys/class/dmi/id/board_vendor", "\n");
         Write(r / "sys/class/dmi/id/board_name", "  \n");
       },
       {{"MoBo Manufacturer", "Unknown"}, {"MoBo Model", "Unknown"}}},
      {"no cpuinfo and no cpufreq", [&](const fs::path& r) {
         fs::remove(r / "proc/cpuinfo");
         for (int c = 0; c < 4; ++c) fs::remove_all(r / cpus / ("cpu" + std::to_string(c)) / "cpufreq");
       },
       {{"Name Processors", "Unknown"}, {"Max Clock Speed (+/- 5% MHz)", "Unknown"}}},
      {"no meminfo", [&](const fs::path& r) { fs::remove(r / "proc/meminfo"); },
       {{"Total Physical Memory", "Unknown"}}},
  };
  for (const Fallback& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.change(root_);
    const auto facts = Gathered();
    for (const auto& [name, value] : c.expected) EXPECT_EQ(facts.at(name), value) << name;
  }
}

TEST(SystemFactsEmpty, EmptyRootGivesThirteenUnknownFacts) {
  const vantorin::testing::TempFolder root;
  const auto facts = GatherFacts(root.path());
  ASSERT_EQ(facts.size(), std::size(kNames));
  for (std::size_t k = 0; k < facts.size(); ++k) {
    EXPECT_EQ(facts[k].name, kNames[k]);
    EXPECT_EQ(facts[k].value, "Unknown") << kNames[k];
  }
}

}  // namespace
}  // namespace kelu
