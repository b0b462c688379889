#include "image/Build_Image.h"

#include "common/Comon_State.h"
#include "common/Decimal_Number.h"
#include "common/Xml_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace USaveBincc {

using UComon::Str_To_Int_Def;

Config_Image Image;
Bank_Buffers Image_Buffers;

Project_Files Project_Files::In(const QString& dir) {
    return {UComon::Join_Path(dir, QStringLiteral("ParGen.xml")),
            UComon::Join_Path(dir, QStringLiteral("DALI_Access.xml")),
            UComon::Join_Path(dir, QStringLiteral("DALI2_Access.xml"))};
}

namespace {

using UComon::File_Not_Read_Line;
using UComon::File_Not_Saved_Line;
using UComon::File_Not_Xml_Line;
using UComon::File_Reason;
using UComon::Own_Reason;

bool Fail(File_Problem* error, int line, const QString& file, File_Reason reason = {}, int count = 0) {
    if (error) {
        *error = UComon::Make_Problem(line, file, std::move(reason));
        if (line == UComon::Too_Many_Rules_Line || line == UComon::Too_Many_Functions_Line)
            error->numbers = {count};
    }
    return false;
}

bool Fail(File_Problem* error, const File_Problem& problem) {
    if (error)
        *error = problem;
    return false;
}

// Reads a project file whole. A missing file is no error: `present` is false and the
// build takes the defaults of its part. A folder, a dangling link, a link leading out
// of the project folder or a file beyond its size limit cannot be read.
bool Read_Project_File(const QString& path, qint64 max_size, QByteArray& bytes, bool& present,
                       File_Problem* error) {
    const File_Problem problem = UComon::Read_Bounded_File(path, max_size, bytes);
    present = problem.Ok();
    return problem.Ok() || problem.missing || Fail(error, problem);
}

bool Too_Deep(const QXmlStreamReader& x, const QString& path, File_Problem* error) {
    return Fail(
        error, File_Not_Xml_Line, path,
        Own_Reason(UComon::Reason_Too_Deep_Line, {UComon::Max_Xml_Depth, x.lineNumber(), x.columnNumber()}));
}

bool Not_Well_Formed(const QXmlStreamReader& x, const QString& path, File_Problem* error) {
    return Fail(error, File_Not_Xml_Line, path,
                UComon::Given_Reason(QStringLiteral("%1 (line %2, column %3)")
                                         .arg(x.errorString())
                                         .arg(x.lineNumber())
                                         .arg(x.columnNumber())));
}

// Texts of the root's child elements by name, the first one of each name counting;
// the root is the document's first element, whatever its name. The whole document
// is read, so a file that is cut short is refused.
bool Root_Child_Texts(const QByteArray& bytes, const QString& path, QHash<QString, QString>& texts,
                      File_Problem* error) {
    QXmlStreamReader x(bytes);
    x.setNamespaceProcessing(false);
    int depth = 0;
    QString name, text; // of the root's child being read: all the text inside it
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > UComon::Max_Xml_Depth)
                return Too_Deep(x, path, error);
            if (depth == 2) {
                name = x.qualifiedName().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2 && !texts.contains(name))
                texts.insert(name, text);
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (depth >= 2)
                text += x.text();
            break;
        default:
            break;
        }
    }
    return x.hasError() ? Not_Well_Formed(x, path, error) : true;
}

void Read_Communication(const QHash<QString, QString>& el, Parameter_Block& p) {
    static constexpr char Version[] = "1.501";
    static_assert(sizeof Version - 1 == 5);
    p.version_text.fill(0);
    for (int i = 0; i < 5; ++i)
        p.version_text[size_t(i)] = Version[i];

    // A missing element and a text that is not an integer both give the fallback.
    auto number = [&el](const char* name, int fallback) {
        const auto it = el.constFind(QLatin1String(name));
        return it == el.cend() ? fallback : Str_To_Int_Def(*it, fallback);
    };
    auto is = [&el](const char* name, const char* text) {
        const auto it = el.constFind(QLatin1String(name));
        return it != el.cend() && *it == QLatin1String(text);
    };

    static constexpr const char* Ip[] = {"MTCPs_IP1", "MTCPs_IP2", "MTCPs_IP3", "MTCPs_IP4"};
    static constexpr const char* Sub[] = {"MTCPs_SUB1", "MTCPs_SUB2", "MTCPs_SUB3", "MTCPs_SUB4"};
    static constexpr const char* Gat[] = {"MTCPs_GAT1", "MTCPs_GAT2", "MTCPs_GAT3", "MTCPs_GAT4"};
    static constexpr int Ip_Def[] = {192, 168, 0, 10};
    static constexpr int Sub_Def[] = {255, 255, 255, 0};
    static constexpr int Gat_Def[] = {192, 168, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
        p.ip_address[i] = quint8(number(Ip[i], Ip_Def[i]));
        p.subnet_mask[i] = quint8(number(Sub[i], Sub_Def[i]));
        p.gateway[i] = quint8(number(Gat[i], Gat_Def[i]));
    }
    if (!el.contains(QStringLiteral("MTCPs_EN_GAT")) || is("MTCPs_EN_GAT", "0"))
        p.gateway = {255, 255, 255, 255};
    p.mtcp_port = quint16(number("MTCPs_PORT", 502));
    if (is("Modbus_TCP_Slave_DALI_Map", "1"))
        p.option_byte |= Option_Map_DALI_Devices;
    p.console_port = quint16(number("DALI_CONSOLE_PORT", 10001));
    p.dali_timeout = is("DALI_SWITCH_OFF", "1") ? quint32(number("DALI_TIMEOUT", 0)) : 0;
    if (is("DALI_DISABLE_SCAN", "1"))
        p.dali_options |= DALI_Option_Scan_Disabled;
    if (is("DALI_ENABLE_DALI_2", "1"))
        p.dali_options |= DALI_Option_DALI_2;
}

void Read_Devices(const QHash<QString, QString>& el, std::array<quint16, Device_Words>& devices) {
    auto is = [&el](const QString& name, QLatin1String text) {
        const auto it = el.constFind(name);
        return it != el.cend() && *it == text;
    };
    for (int n = 0; n < 64; ++n) {
        const QString base = QStringLiteral("DALI_ID_DEVICE_") + QString::number(n);
        quint16 w = 0;
        if (is(base, QLatin1String("1")))
            w |= Device_Enabled;
        if (is(base + QLatin1String("_DIMMING_MODE"), QLatin1String("Start Break")))
            w |= Device_Start_Break;
        if (is(base + QLatin1String("_MIN_MAN_VALUE"), QLatin1String("1")))
            w |= Device_Min_Max_Value;
        const QString recall = base + QLatin1String("_RECALL_LEVEL");
        if (is(recall, QLatin1String("Recall Min-Max Level for Switch")))
            w |= Device_Recall_Min_Max;
        else if (is(recall, QLatin1String("Recall Old Value Level for Switch")))
            w |= Device_Recall_Old_Value;
        devices[size_t(n)] = w;
    }
}

// The DALI-2 file, read in one pass: its rows are compiled as they come.
class Dali2_Reader {
public:
    explicit Dali2_Reader(Config_Image& image)
        : image_(image), separator_(UComon::Read_Decimal_Separator()) {}

    // False when the file is not well-formed or holds more than the tables take.
    bool Read(const QByteArray& bytes, const QString& path, File_Problem* error) {
        QXmlStreamReader x(bytes);
        x.setNamespaceProcessing(false);
        int depth = 0;
        bool in_root = false, rules_seen = false, functions_seen = false;
        enum { None, Rules, Functions } list = None;
        while (!x.atEnd()) {
            const QXmlStreamReader::TokenType t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (++depth > UComon::Max_Xml_Depth)
                    return Too_Deep(x, path, error);
                const QStringView name = x.qualifiedName();
                if (depth == 1) {
                    in_root = name == QLatin1String("DALI2_Access");
                } else if (depth == 2 && in_root) {
                    // The first list of each name counts; a file without one has an empty list there.
                    list = None;
                    if (name == QLatin1String("DALI2_SetAccess_Rules") && !rules_seen) {
                        rules_seen = true;
                        list = Rules;
                    } else if (name == QLatin1String("DALI2_Functions_Rules") && !functions_seen) {
                        functions_seen = true;
                        list = Functions;
                    }
                } else if (depth == 3 && list == Rules) {
                    Rule(x.attributes());
                } else if (depth == 3 && list == Functions) {
                    Function(x.attributes());
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (depth == 2)
                    list = None;
                --depth;
            }
        }
        if (x.hasError())
            return Not_Well_Formed(x, path, error);
        if (enabled_ > Rule_Entries)
            return Fail(error, UComon::Too_Many_Rules_Line, path, {}, enabled_);
        if (functions_ > Function_Entries - 1)
            return Fail(error, UComon::Too_Many_Functions_Line, path, {}, functions_);
        image_.parameters.rule_count = quint32(enabled_);
        image_.parameters.position_count = highest_plus_one_ > 0 ? quint32(highest_plus_one_) : 0;
        return true;
    }

private:
    // A missing attribute reads as an empty text, which gives each field its fallback.
    static QString Text(const QXmlStreamAttributes& a, QLatin1String name) {
        return a.value(name).toString();
    }
    static int Int(const QXmlStreamAttributes& a, QLatin1String name) {
        return Str_To_Int_Def(Text(a, name), 0);
    }

    // Only an enabled rule takes an entry: the next free one.
    void Rule(const QXmlStreamAttributes& a) {
        if (a.value(QLatin1String("Enable")) != QLatin1String("Y"))
            return;
        if (enabled_++ >= Rule_Entries)
            return; // counted for the message, never written past the table
        Rule_Entry& r = image_.rules[size_t(enabled_ - 1)];
        r.sensor = a.value(QLatin1String("DeviceSensor")) == QLatin1String("Sensor") ? 1 : 0;
        r.type = Type_Code(Text(a, QLatin1String("Type")), r.sensor != 0);
        r.channel = Int(a, QLatin1String("ChannelNumber"));
        r.instance = Int(a, QLatin1String("Instance"));
        r.event = Event_Code(Text(a, QLatin1String("Event")));
        r.time_send = quint32(Int(a, QLatin1String("TimeSend")));
        r.time_out = quint32(Int(a, QLatin1String("TimeOut")));
        int position = 0;
        if (UComon::Try_Str_To_Int(Text(a, QLatin1String("Position")), position) && position >= 0) {
            r.position = quint16(position);
            if (qint64(r.position) + 1 > highest_plus_one_)
                highest_plus_one_ = qint64(r.position) + 1;
        } else {
            r.position = 0; // no position, or one below zero: does not count
        }
        r.two_byte = (r.sensor && Int(a, QLatin1String("NumBytes")) == 2) ? 1 : 0;
        r.command = quint8(Int(a, QLatin1String("Command")));
        r.function = quint32(Rule_Function_Number(Text(a, QLatin1String("Function"))));
    }

    // The k-th function row fills entry k; entry 0 stays the null function.
    void Function(const QXmlStreamAttributes& a) {
        if (++functions_ >= Function_Entries)
            return; // counted for the message
        Function_Entry& f = image_.functions[size_t(functions_)];
        f.function = quint8(Function_Code(Text(a, QLatin1String("Function"))));
        f.condition = quint8(Condition_Code(Text(a, QLatin1String("Condition"))));
        f.value = Function_Value(Text(a, QLatin1String("Value")), separator_); // missing: 1
        f.channel = quint8(Channel_Code(Text(a, QLatin1String("Channel"))));
        f.brightness = quint8(Int(a, QLatin1String("Val")));
        f.next_function = quint8(Int(a, QLatin1String("Next_Function")));
    }

    Config_Image& image_;
    QChar separator_;
    int enabled_ = 0;
    int functions_ = 0;
    qint64 highest_plus_one_ = -1; // below zero until a rule has a position
};

bool Fill_Image(const Project_Files& files, Config_Image& image, File_Problem* error) {
    QByteArray bytes;
    bool present = false;
    QHash<QString, QString> texts;
    if (!Read_Project_File(files.par_gen, UComon::Max_ParGen_File_Size, bytes, present, error))
        return false;
    if (present) {
        if (!Root_Child_Texts(bytes, files.par_gen, texts, error))
            return false;
        Read_Communication(texts, image.parameters);
    }

    if (!Read_Project_File(files.dali_access, UComon::Max_DALI_Access_File_Size, bytes, present, error))
        return false;
    if (present) {
        texts.clear();
        if (!Root_Child_Texts(bytes, files.dali_access, texts, error))
            return false;
        Read_Devices(texts, image.devices);
    }

    if (!Read_Project_File(files.dali2_access, UComon::Max_DALI2_Access_File_Size, bytes, present, error))
        return false;
    return !present || Dali2_Reader(image).Read(bytes, files.dali2_access, error);
}

} // namespace

bool Build_Image_From(const Project_Files& files, Config_Image& image, Bank_Buffers& buffers,
                      File_Problem* error) {
    buffers.Clear();
    image.Reset(); // defaults, zero tables, standard addresses
    if (!Fill_Image(files, image, error)) {
        image.Reset(); // nothing of a refused project stays behind
        return false;
    }
    Serialise_Image(image, buffers);
    return true;
}

bool Write_Bank_Files(const QString& project_dir, const Bank_Buffers& buffers, File_Problem* error) {
    const QString bin = UComon::Join_Path(project_dir, QStringLiteral("bin"));
    const QString paths[3] = {UComon::Join_Path(bin, QLatin1String(Bank_File)),
                              UComon::Join_Path(bin, QLatin1String(ESP32_1_File)),
                              UComon::Join_Path(bin, QLatin1String(ESP32_2_File))};
    const QByteArray* data[3] = {&buffers.bank, &buffers.esp32_1, &buffers.esp32_2};
    if (!buffers.Complete())
        return Fail(error, File_Not_Saved_Line, paths[0], Own_Reason(UComon::Reason_Not_Built_Line));

    // Nothing is written through a link leading out of the project (a bank file's link
    // that does so also leads out of the bank file's folder, bin).
    if (UComon::Link_Leads_Out(bin, project_dir))
        return Fail(error, File_Not_Saved_Line, bin, Own_Reason(UComon::Reason_Folder_Link_Out_Line));
    for (const QString& p : paths)
        if (UComon::Link_Leads_Out(p, project_dir))
            return Fail(error, File_Not_Saved_Line, p, Own_Reason(UComon::Reason_Link_Out_Line));
    if (!QFileInfo(bin).isDir()) {
        if (!QFileInfo(project_dir).isDir())
            return Fail(error, File_Not_Saved_Line, paths[0],
                        Own_Reason(UComon::Reason_No_Project_Folder_Line));
        if (!QDir(project_dir).mkdir(QStringLiteral("bin")))
            return Fail(error, File_Not_Saved_Line, paths[0],
                        Own_Reason(UComon::Reason_Folder_Not_Made_Line, {}, QDir::toNativeSeparators(bin)));
    }

    // All three or none: a failure on any of them leaves the previous set complete.
    QList<UComon::File_Content> set;
    for (int i = 0; i < 3; ++i)
        set.append({paths[i], *data[i]});
    return UComon::Save_Files_Atomic(set, error);
}

bool Build_Image(File_Problem* error) {
    return Build_Image_From({UComon::ParGen_File, UComon::DALI_Access_File, UComon::DALI2_Access_File}, Image,
                            Image_Buffers, error);
}

bool Write_Image_Files(File_Problem* error) {
    return Write_Bank_Files(UComon::Project_Dir, Image_Buffers, error);
}

} // namespace USaveBincc
