// Where the image build takes other values than the windows for the same missing or
// unusable entry of a project file. Each difference is intended and named in the
// file's schema; these tables pin every one of them, and that there are no others.
#include "test_support/Image_Helpers.h"

#include "comm_settings/ParGen.h"
#include "common/Grid_Cells.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"

#include <functional>
#include <map>

using namespace USaveBincc;
using Comm_Settings::ParGen_Id;
using image_test::Dali2;
using image_test::Project;

namespace {

// The parameter-block field that each number of ParGen.xml fills.
int Image_Value(const Parameter_Block& p, ParGen_Id id) {
    for (size_t i = 0; i < 4; ++i) {
        if (id == Comm_Settings::ParGen_IP_Bytes[i])
            return p.ip_address[i];
        if (id == Comm_Settings::ParGen_Mask_Bytes[i])
            return p.subnet_mask[i];
        if (id == Comm_Settings::ParGen_Gateway_Bytes[i])
            return p.gateway[i];
    }
    switch (id) {
    case ParGen_Id::MTCPs_PORT:
        return p.mtcp_port;
    case ParGen_Id::DALI_CONSOLE_PORT:
        return p.console_port;
    case ParGen_Id::DALI_TIMEOUT:
        return int(p.dali_timeout);
    default:
        ADD_FAILURE() << "no field for setting " << int(id);
        return -1;
    }
}

Parameter_Block Built_Parameters(const Project& p) {
    Config_Image image;
    p.build(&image);
    return image.parameters;
}

} // namespace

// For each number: what the window shows (and a reader gives) when the element is
// missing, what the image takes for a missing element or a text that does not
// convert, and what it takes when the project has no ParGen.xml.
TEST(File_Defaults, ParGenImageValuesDifferFromTheWindowOnlyWhereNamed) {
    struct Difference {
        int window_default;
        int image_fallback;
        int image_without_file;
    };
    // Every number whose three values are not all the same.
    const std::map<std::string, Difference> differences = {
        {"MTCPs_IP3", {0, 0, 2}},          {"MTCPs_IP4", {10, 10, 205}},    // the converter's own address
        {"MTCPs_GAT1", {192, 192, 255}},   {"MTCPs_GAT2", {168, 168, 255}}, // no gateway
        {"MTCPs_GAT3", {0, 0, 255}},       {"MTCPs_GAT4", {1, 1, 255}},     //
        {"MTCPs_PORT", {502, 502, 10001}},                                  // the converter's own port
    };

    Project none; // no ParGen.xml
    const Parameter_Block without_file = Built_Parameters(none);
    // Every element missing, the gateway and the time-out switched on so that they count.
    Project missing;
    missing.write("ParGen.xml", "<Par_Gen><MTCPs_EN_GAT>1</MTCPs_EN_GAT><DALI_SWITCH_OFF>1</DALI_SWITCH_OFF>"
                                "</Par_Gen>");
    const Parameter_Block from_missing = Built_Parameters(missing);
    // Every number a text that does not convert.
    QByteArray junk = "<Par_Gen><MTCPs_EN_GAT>1</MTCPs_EN_GAT><DALI_SWITCH_OFF>1</DALI_SWITCH_OFF>";
    for (const Comm_Settings::ParGen_Setting& s : Comm_Settings::ParGen_Settings)
        if (!s.flag)
            junk += QByteArray("<") + s.name + ">12 x</" + s.name + ">";
    Project unconvertible;
    unconvertible.write("ParGen.xml", junk + "</Par_Gen>");
    const Parameter_Block from_junk = Built_Parameters(unconvertible);

    const Comm_Settings::TParGen window;
    int numbers = 0;
    for (const Comm_Settings::TParGen_Field& f : Comm_Settings::ParGen_Fields()) {
        if (!f.text)
            continue;
        ++numbers;
        SCOPED_TRACE(f.name);
        const Difference seen{UComon::Str_To_Int_Def(window.*f.text, -1), Image_Value(from_missing, f.id),
                              Image_Value(without_file, f.id)};
        EXPECT_EQ(Image_Value(from_junk, f.id), seen.image_fallback);
        const auto it = differences.find(f.name);
        if (it == differences.end()) {
            EXPECT_EQ(seen.image_fallback, seen.window_default);
            EXPECT_EQ(seen.image_without_file, seen.window_default);
            continue;
        }
        EXPECT_EQ(seen.window_default, it->second.window_default);
        EXPECT_EQ(seen.image_fallback, it->second.image_fallback);
        EXPECT_EQ(seen.image_without_file, it->second.image_without_file);
    }
    EXPECT_EQ(numbers, 15);
}

// The DALI files: the same entry as the window loads it and as the image compiles it.
TEST(File_Defaults, DALIWindowAndImageReadTheseEntriesDifferently) {
    using UComon::Cell_Grid;
    struct Loaded {
        Cell_Grid devices, functions, rules;
        Config_Image image;
    };
    using Probe = std::function<QString(const Loaded&)>;
    const Probe rule_enabled = [](const Loaded& l) {
        return QStringLiteral("box %1").arg(l.rules.Checked(DALI::RC_Enable, 1) ? "checked" : "clear");
    };
    const Probe rule_entry = [](const Loaded& l) {
        return QStringLiteral("rules %1").arg(l.image.parameters.rule_count);
    };
    const struct {
        const char* what;
        QByteArray devices; // DALI_Access.xml, when not empty
        QByteArray dali2;   // DALI2_Access.xml, when not empty
        Probe window, image;
        const char* want_window;
        const char* want_image;
    } cases[] = {
        // Only "N" clears the box; only "Y" compiles the rule.
        {"rule without Enable",
         {},
         Dali2({}, "<row DeviceSensor=\"Device\" Type=\"Dimmer\"/>\n"),
         rule_enabled,
         rule_entry,
         "box checked",
         "rules 0"},
        {"rule with Enable yes",
         {},
         Dali2({}, "<row Enable=\"yes\" DeviceSensor=\"Device\" Type=\"Dimmer\"/>\n"),
         rule_enabled,
         rule_entry,
         "box checked",
         "rules 0"},
        {"rule with Enable Y",
         {},
         Dali2({}, "<row Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Dimmer\"/>\n"),
         rule_enabled,
         rule_entry,
         "box checked",
         "rules 1"},
        {"rule with Enable N",
         {},
         Dali2({}, "<row Enable=\"N\" DeviceSensor=\"Device\" Type=\"Dimmer\"/>\n"),
         rule_enabled,
         rule_entry,
         "box clear",
         "rules 0"},
        // A function without a Value: an empty cell, the factor 1 in the image.
        {"function without Value",
         {},
         Dali2("<row Function=\"Set Out\" Condition=\"No Condition\"/>\n", {}),
         [](const Loaded& l) {
             return QStringLiteral("value \"%1\"").arg(l.functions.Text(DALI::FC_Value, 1));
         },
         [](const Loaded& l) { return QStringLiteral("value %1").arg(double(l.image.functions[1].value)); },
         "value \"\"",
         "value 1"},
        // The dimming mode is honoured by the image only.
        {"device with Start Break",
         "<DALI_Access><DALI_ID_DEVICE_3>1</DALI_ID_DEVICE_3>"
         "<DALI_ID_DEVICE_3_DIMMING_MODE>Start Break</DALI_ID_DEVICE_3_DIMMING_MODE></DALI_Access>",
         {},
         [](const Loaded& l) { return l.devices.Text(DALI::DC_Dimming_Mode, 4); },
         [](const Loaded& l) {
             return QStringLiteral("word %1").arg(l.image.devices[3], 4, 16, QLatin1Char('0'));
         },
         "Normal",
         "word 8001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        if (!c.devices.isEmpty())
            p.write("DALI_Access.xml", c.devices);
        if (!c.dali2.isEmpty())
            p.write("DALI2_Access.xml", c.dali2);
        Loaded l;
        ASSERT_TRUE(DALI::Load_DALI_Devices(p.file("DALI_Access.xml"), l.devices).Ok());
        ASSERT_TRUE(DALI::Load_DALI2_Rules(p.file("DALI2_Access.xml"), l.functions, l.rules).Ok());
        p.build(&l.image);
        EXPECT_EQ(c.window(l), QLatin1String(c.want_window));
        EXPECT_EQ(c.image(l), QLatin1String(c.want_image));
    }
}
