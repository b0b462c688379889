// What a bank file gives the converter, field by field.
#include "image/Bank_Dump.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>

namespace USaveBincc {

namespace {

// One line of the dump: its text form and its JSON form carry the same content.
struct Field {
    // The name before the colon on the text line and the member name in the JSON object.
    QString key;
    // A null text marks a JSON-only member: both Render_Text and Bank_Dump_Fields skip it, so it
    // can carry a number or code that the text line already shows.
    QString text;
    QJsonValue json;
    bool derived = false; // follows from other fields (see Dump_Field)
};

// A group of lines. Sections of one `group` form a JSON array when `array` is set,
// else one JSON object; the top lines have no group.
struct Section {
    // Shown as a "[title]" header in the text dump and used as the prefix of the field names. It
    // is empty only for the top section.
    QString title;
    // The JSON member that the section goes under. When it is empty, the section's members merge
    // into the root object.
    QString group;
    bool array = false;
    QList<Field> fields;

    // Adds a line whose JSON value differs from its text, such as null for "none" or a number for
    // "0x0A".
    void Add(const QString& key, const QString& text, const QJsonValue& json) {
        fields.append({key, text, json});
    }
    void Add(const QString& key, const QString& text) { fields.append({key, text, text}); }
    // The number appears as decimal text, and in JSON as a double, because QJsonValue holds
    // numbers as doubles.
    void Add(const QString& key, qint64 n) { fields.append({key, QString::number(n), double(n)}); }
    void Add_Bool(const QString& key, bool b) {
        fields.append({key, b ? QStringLiteral("yes") : QStringLiteral("no"), b});
    }
    // A code and its name: "Push Button (1)" / JSON key "Push Button", key_code 1.
    void Add_Code(const QString& key, const char* name, int code) {
        fields.append({key,
                       name ? QStringLiteral("%1 (%2)").arg(QLatin1String(name)).arg(code)
                            : QStringLiteral("unknown (%1)").arg(code),
                       name ? QJsonValue(QLatin1String(name)) : QJsonValue()});
        // Adds the code alone under the key plus "_code", with null text. For example, "type" also
        // gives "type_code": 1 in JSON only.
        fields.append({key + QLatin1String("_code"), QString(), code});
    }
};

// Gives upper-case hex, zero-padded to `digits`. A wider value keeps all its digits, so Hex(0x1A,
// 2) is "0x1A" and Hex(0x1A, 4) is "0x001A".
QString Hex(quint32 v, int digits = 8) {
    return QLatin1String("0x") + QString::number(v, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString Dotted(const std::array<quint8, 4>& b) {
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

// The shortest text that reads back as the same single-precision number.
QString Float_Text(float f) {
    char buf[48];
    // Without a format argument, std::to_chars writes the shortest form that reads back to the
    // same float. r.ptr marks the end of the written characters.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// A finite value passes through its shortest text, so 0.1f appears as 0.1 and not as
// 0.10000000149011612. Infinity and NaN cannot be JSON numbers, so they stay text.
QJsonValue Float_Json(float f) {
    if (!std::isfinite(f))
        return Float_Text(f);
    return Float_Text(f).toDouble();
}

// Gives one "0xFFFF" item for a single byte, or "0xFFFF-0xFFFF" for the first and last bytes of a
// longer range, joined by commas.
QString Ranges_Text(const QList<Byte_Range>& ranges) {
    QStringList parts;
    for (const Byte_Range& r : ranges)
        parts << (r.first == r.last ? Hex(quint32(r.first), 4)
                                    : Hex(quint32(r.first), 4) + QLatin1Char('-') + Hex(quint32(r.last), 4));
    return parts.join(QLatin1String(", "));
}

// Returns null when the addresses match neither known set.
const char* Address_Set_Name(const Address_Set& a) {
    if (a == Standard_Addresses)
        return "standard";
    if (a == ESP32_Addresses)
        return "ESP32";
    return nullptr;
}

// An occupancy or button event whose value a function tests, by its condition.
const char* Value_Name(int condition, float value) {
    // Only whole numbers from 0 to 1023 can name an event. The range test comes first, so the int
    // cast sees no out-of-range value, and NaN fails it. A value of 2.5 gives null.
    if (!(value >= 0.0f && value <= 1023.0f) || float(int(value)) != value)
        return nullptr;
    const int v = int(value);
    if (condition == Condition_When_Equal)
        return Name_Of(Button_Events, v);
    if (condition == Condition_NAND)
        return Name_Of(NAND_Events, v);
    if (condition == Condition_AND)
        return Name_Of(AND_Events, v);
    return nullptr;
}

Section Parameter_Section(const Decoded_Bank& d) {
    const Parameter_Block& p = d.image.parameters;
    // The group is not an array, so the whole block becomes one "parameters" object in JSON.
    Section s{QStringLiteral("parameter block"), QStringLiteral("parameters"), false, {}};
    s.Add(QStringLiteral("ip_address"), Dotted(p.ip_address));
    s.Add(QStringLiteral("subnet_mask"), Dotted(p.subnet_mask));
    s.Add(QStringLiteral("gateway"), Dotted(p.gateway));
    // A gateway of four 255 bytes reads as disabled; any other address reads as enabled.
    s.Add_Bool(QStringLiteral("gateway_enabled"), p.gateway != std::array<quint8, 4>{255, 255, 255, 255});
    s.Add(QStringLiteral("modbus_tcp_port"), p.mtcp_port);
    s.Add(QStringLiteral("dali_console_port"), p.console_port);
    s.Add(QStringLiteral("option_byte"), Hex(p.option_byte, 2));
    s.Add_Bool(QStringLiteral("map_each_dali_device"), p.option_byte & Option_Map_DALI_Devices);
    s.Add(QStringLiteral("position_count"), p.position_count);
    s.Add(QStringLiteral("enabled_rule_count"), p.rule_count);
    s.Add(QStringLiteral("rule_table_address"), Hex(p.addresses.rule_table));
    s.Add(QStringLiteral("function_table_address"), Hex(p.addresses.function_table));
    s.Add(QStringLiteral("device_table_address"), Hex(p.addresses.device_table));
    s.Add(QStringLiteral("web_files_address"), Hex(p.addresses.web_files));

    // When the set is unknown or belongs to the other kind, the text says which set this kind
    // carries. For example, a standard bank holding the ESP32 set reads "ESP32 (a … carries the
    // standard set)".
    const char* set = Address_Set_Name(p.addresses);
    const char* wanted = d.kind == Bank_Kind::Standard ? "standard" : "ESP32";
    QString set_text = set ? QLatin1String(set) : QStringLiteral("neither standard nor ESP32");
    if (!set || qstrcmp(set, wanted) != 0)
        set_text += QStringLiteral(" (a %1 carries the %2 set)")
                        .arg(QLatin1String(Bank_Kind_File(d.kind)), QLatin1String(wanted));
    s.Add(QStringLiteral("address_set"), set_text);

    // Zero bytes are dropped wherever they fall. An all-zero field shows "none" with JSON null. A
    // field with any byte outside printable ASCII is shown as spaced hex bytes instead.
    bool zero = true, printable = true;
    QString version;
    for (char c : p.version_text) {
        zero = zero && c == 0;
        if (c != 0)
            version += QLatin1Char(c);
        printable = printable && (c == 0 || (c >= 0x20 && c < 0x7F));
    }
    if (zero) {
        s.Add(QStringLiteral("version"), QStringLiteral("none"), QJsonValue());
    } else if (printable) {
        s.Add(QStringLiteral("version"), version);
    } else {
        QString hex;
        for (char c : p.version_text)
            hex += QStringLiteral("%1 ").arg(quint8(c), 2, 16, QLatin1Char('0'));
        s.Add(QStringLiteral("version"), QStringLiteral("bytes ") + hex.trimmed());
    }

    s.Add(QStringLiteral("dali_timeout_ms"), p.dali_timeout);
    s.Add(QStringLiteral("dali_option_word"), Hex(p.dali_options));
    s.Add_Bool(QStringLiteral("dali_scan_disabled"), p.dali_options & DALI_Option_Scan_Disabled);
    s.Add_Bool(QStringLiteral("dali_2_enabled"), p.dali_options & DALI_Option_DALI_2);

    QStringList differ;
    // Each offset where a fixed value differs is shown as three-digit hex.
    for (int off : d.fixed_differs)
        differ << Hex(quint32(off), 3);
    s.Add(QStringLiteral("fixed_values"),
          differ.isEmpty() ? QStringLiteral("ok")
                           : QStringLiteral("differ at ") + differ.join(QLatin1String(", ")));

    // A matching checksum is marked derived, since it follows from the block. A mismatch also
    // carries the expected value, in JSON only.
    if (d.Checksum_Ok()) {
        s.Add(QStringLiteral("checksum"), Hex(d.checksum) + QLatin1String(" ok"), Hex(d.checksum));
        s.fields.last().derived = true;
        s.fields.append({QStringLiteral("checksum_ok"), QString(), true});
    } else {
        s.Add(QStringLiteral("checksum"),
              Hex(d.checksum) + QLatin1String(" expected ") + Hex(d.expected_checksum), Hex(d.checksum));
        s.fields.append({QStringLiteral("checksum_ok"), QString(), false});
        s.fields.append({QStringLiteral("checksum_expected"), QString(), Hex(d.expected_checksum)});
    }
    return s;
}

Section Rule_Section(const Decoded_Bank& d, int i) {
    const Rule_Entry& r = d.image.rules[size_t(i)];
    // Rule sections share the "rules" group as array elements. Their JSON-only "entry" member
    // keeps each element's index.
    Section s{QStringLiteral("rule entry %1").arg(i), QStringLiteral("rules"), true, {}};
    s.fields.append({QStringLiteral("entry"), QString(), i});
    // The key word is derived, since it follows from the rule's other fields.
    s.Add(QStringLiteral("key_word"), Hex(d.key_words[size_t(i)]));
    s.fields.last().derived = true;
    s.Add(QStringLiteral("device_sensor"),
          QLatin1String(DALI::Dev_Sen_Choices[r.sensor ? DALI::Dev_Sen_Sensor : DALI::Dev_Sen_Device].name));
    // The sensor flag picks which code table names the type. An unnamed code reads "unknown (n)"
    // with JSON null.
    s.Add_Code(QStringLiteral("type"),
               r.sensor ? Name_Of(Sensor_Type_Codes, r.type) : Name_Of(Device_Type_Codes, r.type), r.type);
    s.Add(QStringLiteral("channel_number"), r.channel);
    s.Add(QStringLiteral("instance"), r.instance);
    // Event names are those of push buttons, so only a sensor's event is named.
    if (const char* name = r.sensor ? Name_Of(Button_Events, r.event) : nullptr)
        s.Add_Code(QStringLiteral("event"), name, r.event);
    else
        s.Add(QStringLiteral("event"), QString::number(r.event), r.event);
    s.Add_Bool(QStringLiteral("two_byte_value"), r.two_byte);
    s.Add(QStringLiteral("time_send_ms"), r.time_send);
    s.Add(QStringLiteral("time_out_ms"), r.time_out);
    s.Add(QStringLiteral("position"), r.position);
    s.Add(QStringLiteral("command"), r.command);
    s.Add(QStringLiteral("function"), r.function);
    return s;
}

Section Function_Section(const Decoded_Bank& d, int k) {
    const Function_Entry& f = d.image.functions[size_t(k)];
    // Function sections are numbered from 1, because Dump starts there and leaves entry 0 out.
    Section s{QStringLiteral("function %1").arg(k), QStringLiteral("functions"), true, {}};
    s.fields.append({QStringLiteral("number"), QString(), k});
    s.Add_Code(QStringLiteral("function"), Name_Of(Function_Codes, f.function), f.function);
    s.Add_Code(QStringLiteral("condition"), Name_Of(Condition_Codes, f.condition), f.condition);
    // When the condition's table names the value, the text is "3 (name)" and a JSON-only
    // "value_name" is added. Otherwise only the float appears.
    const char* value_name = Value_Name(f.condition, f.value);
    s.Add(QStringLiteral("value"),
          value_name ? QStringLiteral("%1 (%2)").arg(Float_Text(f.value), QLatin1String(value_name))
                     : Float_Text(f.value),
          Float_Json(f.value));
    if (value_name)
        s.fields.append({QStringLiteral("value_name"), QString(), QLatin1String(value_name)});
    // An empty target name means the channel code has no name. The JSON-only "channel_code" keeps
    // the number in both cases.
    const QString target = Target_Name(f.channel);
    s.Add(QStringLiteral("channel"),
          target.isEmpty() ? QStringLiteral("unknown (%1)").arg(f.channel)
                           : QStringLiteral("%1 (%2)").arg(target).arg(f.channel),
          target.isEmpty() ? QJsonValue() : QJsonValue(target));
    s.fields.append({QStringLiteral("channel_code"), QString(), f.channel});
    s.Add(QStringLiteral("brightness"), f.brightness);
    s.Add(QStringLiteral("next_function"), f.next_function);
    return s;
}

Section Device_Section(const Decoded_Bank& d) {
    Section s{QStringLiteral("devices"), QStringLiteral("devices"), false, {}};
    // Counts enabled words over the whole device table, including those the loop below skips.
    int enabled = 0;
    for (quint16 w : d.image.devices)
        enabled += (w & Device_Enabled) ? 1 : 0;
    s.Add(QStringLiteral("enabled_devices"), enabled);
    s.fields.last().derived = true;
    static constexpr struct {
        quint16 mask;
        const char* name;
    } Flags[] = {{Device_Enabled, "enabled"},
                 {Device_Start_Break, DALI::Dimming_Mode_Choices[DALI::Dimming_Start_Break].name},
                 {Device_Min_Max_Value, "Min-Max Value"},
                 {Device_Recall_Min_Max, DALI::Recall_Level_Choices[DALI::Recall_Min_Max].name},
                 {Device_Recall_Old_Value, DALI::Recall_Level_Choices[DALI::Recall_Old_Value].name}};
    for (int n = 0; n < Device_Words; ++n) {
        const quint16 w = d.image.devices[size_t(n)];
        // Only non-zero words get a line, so an unused device is absent from both text and JSON.
        if (!w)
            continue;
        QStringList flags;
        quint16 rest = w;
        // Each listed flag that is set is named and its bits are cleared from `rest`. Any bits
        // still left are shown as "unknown bits" in hex.
        for (const auto& f : Flags)
            if (w & f.mask) {
                flags << QLatin1String(f.name);
                rest &= quint16(~f.mask);
            }
        if (rest)
            flags << QStringLiteral("unknown bits ") + Hex(rest, 4);
        QJsonObject o{{QStringLiteral("code"), n},
                      {QStringLiteral("word"), Hex(w, 4)},
                      {QStringLiteral("flags"), QJsonArray::fromStringList(flags)}};
        // The line is keyed by the target's name. Its JSON object holds the code, the word and the
        // flag names.
        s.Add(Target_Name(n), Hex(w, 4) + QLatin1Char(' ') + flags.join(QLatin1String(", ")), o);
    }
    return s;
}

// The lines that name the file rather than what it holds.
constexpr int Identity_Lines = 3; // file, kind, size

// Sections follow a fixed order: top lines, parameter block, rules, functions, devices. `only`
// indexes its vectors by entry number, and an empty vector selects every entry.
QList<Section> Dump(const QString& path, const Decoded_Bank& d, int size,
                    const Dump_Selection* only = nullptr) {
    QList<Section> out;
    Section top;
    top.Add(QStringLiteral("file"), QDir::toNativeSeparators(path));
    // Indexed by int(d.kind), so the order must follow the values of Bank_Kind.
    static const char* const Kind_Text[] = {"standard image", "ESP32 parameter block", "ESP32 tables"};
    top.Add(QStringLiteral("kind"),
            QStringLiteral("%1 (%2)").arg(QLatin1String(Bank_Kind_File(d.kind)),
                                          QLatin1String(Kind_Text[int(d.kind)])),
            QLatin1String(Bank_Kind_File(d.kind)));
    top.Add(QStringLiteral("size"), size);
    QJsonArray reserved;
    // JSON gets one array item per range, while the text line joins them all.
    for (const Byte_Range& r : d.reserved_not_zero)
        reserved.append(Ranges_Text({r}));
    top.Add(QStringLiteral("reserved_bytes"),
            d.reserved_not_zero.isEmpty() ? QStringLiteral("zero")
                                          : QStringLiteral("not zero at ") + Ranges_Text(d.reserved_not_zero),
            reserved);
    if (d.has_tables) {
        top.Add(QStringLiteral("rule_entries_used"), d.used_rules);
        top.fields.last().derived = true;
        top.Add(QStringLiteral("function_entries_used"), d.used_functions);
        top.fields.last().derived = true;
    }
    out.append(top);
    if (d.has_parameters)
        out.append(Parameter_Section(d));
    if (d.has_tables) {
        // Rules run from entry 0 to used_rules - 1. Functions run from 1 to used_functions,
        // because entry 0 is the null function.
        for (int i = 0; i < d.used_rules; ++i)
            if (!only || only->rules.empty() || only->rules[size_t(i)])
                out.append(Rule_Section(d, i));
        for (int k = 1; k <= d.used_functions; ++k)
            if (!only || only->functions.empty() || only->functions[size_t(k)])
                out.append(Function_Section(d, k));
        out.append(Device_Section(d));
    }
    return out;
}

QByteArray Render_Text(const QList<Section>& sections) {
    QString t;
    for (const Section& s : sections) {
        // Each titled section starts after a blank line. The top lines come first and have no
        // header.
        if (!s.title.isEmpty())
            t += QStringLiteral("\n[%1]\n").arg(s.title);
        for (const Field& f : s.fields)
            if (!f.text.isNull()) // JSON-only members repeat what the line already says
                t += f.key + QLatin1String(": ") + f.text + QLatin1Char('\n');
    }
    return t.toUtf8();
}

QByteArray Render_Json(const QList<Section>& sections, bool has_tables) {
    QJsonObject root;
    // Array sections are gathered per group and inserted after the loop, so each group appears
    // once as a whole array.
    QHash<QString, QJsonArray> arrays;
    for (const Section& s : sections) {
        QJsonObject o;
        for (const Field& f : s.fields)
            o.insert(f.key, f.json);
        // Top-line members go straight into the root object. A non-array group becomes one root
        // member holding its object.
        if (s.group.isEmpty()) {
            for (auto it = o.begin(); it != o.end(); ++it)
                root.insert(it.key(), it.value());
        } else if (s.array) {
            arrays[s.group].append(o);
        } else {
            root.insert(s.group, o);
        }
    }
    // With tables, "rules" and "functions" are always present, as empty arrays when no entries are
    // used. QJsonObject writes keys in sorted order, not section order.
    if (has_tables) {
        root.insert(QStringLiteral("rules"), arrays.value(QStringLiteral("rules")));
        root.insert(QStringLiteral("functions"), arrays.value(QStringLiteral("functions")));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

QByteArray Format_Bank_Dump(const QString& path, const Decoded_Bank& d, int size, Dump_Format format) {
    // Every rule and function entry in use is dumped, since no selection is passed.
    const QList<Section> sections = Dump(path, d, size);
    return format == Dump_Format::Json ? Render_Json(sections, d.has_tables) : Render_Text(sections);
}

QList<Dump_Field> Bank_Dump_Fields(const Decoded_Bank& d, const Dump_Selection* only) {
    QList<Dump_Field> out;
    // The path and size can be blank because their identity lines are skipped below.
    const QList<Section> sections = Dump(QString(), d, 0, only);
    for (const Section& s : sections) {
        const QString prefix = s.title.isEmpty() ? QString() : s.title + QLatin1Char('.');
        // Only the top section starts past the identity lines. JSON-only fields are left out, so
        // names match the text dump.
        for (qsizetype i = s.title.isEmpty() ? Identity_Lines : 0; i < s.fields.size(); ++i)
            if (!s.fields[i].text.isNull())
                out.append({prefix + s.fields[i].key, s.fields[i].text, s.title, s.fields[i].derived});
    }
    return out;
}

bool Dump_Bank_File(const QString& path, Dump_Format format, QByteArray& out, QString& error) {
    // Both outputs start empty, so a failure before the dump leaves no partial output.
    out.clear();
    error.clear();
    const QString shown = QDir::toNativeSeparators(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(shown, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    Decoded_Bank d;
    QString reason;
    if (!Decode_Bank(bytes, d, &reason)) {
        error = shown + QLatin1String(": ") + reason;
        return false;
    }
    // The dump is made before the checksum check, so a mismatched block still fills `out` while
    // the function returns false.
    out = Format_Bank_Dump(path, d, int(bytes.size()), format);
    if (d.has_parameters && !d.Checksum_Ok()) {
        error = shown + QLatin1String(": the checksum does not match the parameter block");
        return false;
    }
    return true;
}

} // namespace USaveBincc
