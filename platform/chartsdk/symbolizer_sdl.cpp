// Resources, XML nodes, the SDL catalogue, palette manager and symbolizer.

#include "platform/chartsdk/symbolizer_sdl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QMap>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <mutex>

namespace sdk {

namespace {

std::u16string WideOf(const SDKString* s) {
    return s && s->text ? std::u16string(s->text, static_cast<size_t>(s->length)) : std::u16string();
}
QString QOf(const SDKString* s) { return QString::fromStdU16String(WideOf(s)); }
SDKResult PutText(SDKString* s, const QString& text) {
    if (!s) return SDK_E_BAD_ARGUMENT;
    SDKStringDelete(s);
    const std::u16string w = text.toStdU16String();
    if (w.empty()) return SDK_OK;
    return SDKStringCreateW(s, w.c_str(), static_cast<int32_t>(w.size()));
}

}  // namespace

// ---- resources and XML -------------------------------------------------------------------

namespace base {
namespace {

class MemoryStream final : public SDKObject<MemoryStream, ISDKStream> {
public:
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    SDKResult ReadAll(std::string* out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = bytes_;
        return SDK_OK;
    }
    SDKResult Write(const void*, uint64_t) override { return SDK_E_NOT_SUPPORTED; }

private:
    std::string bytes_;
};

class FileWriteStream final : public SDKObject<FileWriteStream, ISDKStream> {
public:
    explicit FileWriteStream(const QString& path) : file_(path) { file_.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    SDKResult ReadAll(std::string*) override { return SDK_E_NOT_SUPPORTED; }
    SDKResult Write(const void* bytes, uint64_t count) override {
        if (!file_.isOpen() || (count && !bytes)) return SDK_E_GENERAL;
        if (file_.write(static_cast<const char*>(bytes), static_cast<qint64>(count)) != static_cast<qint64>(count))
            return SDK_E_GENERAL;
        return file_.flush() ? SDK_OK : SDK_E_GENERAL;
    }

private:
    QFile file_;
};

class ResourceInfo final : public SDKObject<ResourceInfo, ISDKResourceInfo> {
public:
    explicit ResourceInfo(QString path) : path_(std::move(path)) {}
    SDKResult GetFolderPath(SDKString* out) override { return PutText(out, QFileInfo(path_).absolutePath()); }
    SDKResult GetPath(SDKString* out) override { return PutText(out, path_); }

private:
    QString path_;
};

class FileResource final : public SDKObject<FileResource, ISDKResource> {
public:
    FileResource(QString path, bool temporary) : path_(std::move(path)), temporary_(temporary) {}
    ~FileResource() override {
        if (temporary_) QFile::remove(path_);
    }
    SDKResult GetStream(int32_t mode, int32_t, ISDKStream** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (mode == 2) {
            auto w = FileWriteStream::Make(path_);
            return HandOut(static_cast<ISDKStream*>(w.Get()), out);
        }
        QFile file(path_);
        // Portrayal files are small; anything larger is no portrayal file.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * 1024 * 1024) return SDK_E_NOTHING_FOUND;
        const QByteArray bytes = file.readAll();
        return HandOut(MakeMemoryStream(bytes.toStdString()).Get(), out);
    }
    SDKResult GetInfo(ISDKResourceInfo** out) override {
        return HandOut(static_cast<ISDKResourceInfo*>(ResourceInfo::Make(QFileInfo(path_).absoluteFilePath()).Get()), out);
    }

private:
    QString path_;
    bool temporary_;
};

struct XmlElement {
    QString name;
    QString text;
    std::vector<std::shared_ptr<XmlElement>> children;
};

class XmlNode final : public SDKObject<XmlNode, ISDKXMLNode> {
public:
    XmlNode(std::shared_ptr<XmlElement> root, XmlElement* at) : root_(std::move(root)), at_(at) {}
    SDKResult GetChild(const SDKString* name, ISDKXMLNode** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        const QString wanted = QOf(name);
        for (auto& c : at_->children)
            if (c->name == wanted) return HandOut(static_cast<ISDKXMLNode*>(XmlNode::Make(root_, c.get()).Get()), out);
        return SDK_E_NOTHING_FOUND;
    }
    SDKResult GetText(SDKString* text) override { return PutText(text, at_->text.trimmed()); }

private:
    std::shared_ptr<XmlElement> root_;
    XmlElement* at_;
};

}  // namespace

SDKRefPtr<ISDKStream> MakeMemoryStream(std::string bytes) {
    auto s = MemoryStream::Make(std::move(bytes));
    return RefOf(static_cast<ISDKStream*>(s.Get()));
}

// Parses XML into a tree whose root holds the document element.
std::shared_ptr<XmlElement> ParseXml(const std::string& bytes) {
    auto root = std::make_shared<XmlElement>();
    std::vector<XmlElement*> stack{root.get()};
    QXmlStreamReader reader(QByteArray::fromStdString(bytes));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (stack.size() > 64) return nullptr;
            auto e = std::make_shared<XmlElement>();
            e->name = reader.name().toString();
            stack.back()->children.push_back(e);
            stack.push_back(e.get());
        } else if (reader.isEndElement()) {
            stack.pop_back();
        } else if (reader.isCharacters() && stack.size() > 1) {
            stack.back()->text += reader.text();
        }
    }
    if (reader.hasError()) return nullptr;
    return root;
}

}  // namespace base

// ---- SDL ----------------------------------------------------------------------------------

namespace vis::sdl {
namespace {

struct SymbolDef {
    QString name;
    QString kind;
    std::vector<std::pair<QString, QString>> parameters;  // name, default
};
struct SymbolSetDef {
    QString name;
    QString id;
    std::vector<SymbolDef> symbols;
};

class CatalogObject;

class ParametersObject final : public SDKObject<ParametersObject, ISDLParametersCollection> {
public:
    SDKResult Add(uint16_t parameterId, const SDKAny* value) override {
        if (!value) return SDK_E_BAD_ARGUMENT;
        if (value->tag != anytag::kString) return SDK_E_TYPE;
        values_.push_back({parameterId, QOf(AnyStringPointer(*value))});
        return SDK_OK;
    }
    SDKResult Serialize(base::ISDKStream** out) override {
        // "id=value" lines; values keep their text as UTF-8.
        std::string bytes;
        for (auto& [id, text] : values_) bytes += "#" + std::to_string(id) + "=" + text.toStdString() + "\n";
        return HandOut(base::MakeMemoryStream(std::move(bytes)).Get(), out);
    }

private:
    std::vector<std::pair<uint16_t, QString>> values_;
};

class ScriptObject final : public SDKObject<ScriptObject, ISDLScript> {
public:
    SDKResult CreateParameters(ISDLParametersCollection** out) override {
        return HandOut(static_cast<ISDLParametersCollection*>(ParametersObject::Make().Get()), out);
    }
};

// Palettes by name, colours by token ("CHRED").
struct Palettes {
    std::mutex mutex;
    std::map<QString, std::map<QString, uint32_t>> colours;
};

class PaletteManagerObject final : public SDKObject<PaletteManagerObject, IPaletteManager> {
public:
    explicit PaletteManagerObject(std::shared_ptr<Palettes> p) : p_(std::move(p)) {}
    SDKResult SetColour(const SDKString* palette, const SDKString*, const SDKString* token, uint32_t argb) override {
        if (!palette || !token || QOf(palette).isEmpty() || QOf(token).isEmpty()) return SDK_E_BAD_ARGUMENT;
        std::lock_guard lock(p_->mutex);
        p_->colours[QOf(palette)][QOf(token)] = argb;
        return SDK_OK;
    }
    SDKResult GetColour(const SDKString* palette, const SDKString* token, uint32_t* argb) override {
        if (!argb) return SDK_E_BAD_ARGUMENT;
        std::lock_guard lock(p_->mutex);
        auto pal = p_->colours.find(QOf(palette));
        if (pal == p_->colours.end()) return SDK_E_NOTHING_FOUND;
        auto c = pal->second.find(QOf(token));
        if (c == pal->second.end()) return SDK_E_NOTHING_FOUND;
        *argb = c->second;
        return SDK_OK;
    }

private:
    std::shared_ptr<Palettes> p_;
};

struct CatalogData {
    std::vector<SymbolSetDef> sets;
    // command id - 1 -> (set index, symbol index)
    std::vector<std::pair<size_t, size_t>> commands;
    std::shared_ptr<Palettes> palettes = std::make_shared<Palettes>();
};

class VisualObject final : public SDKObject<VisualObject, IVisualObject> {
public:
    SymbolDef symbol;
    QMap<QString, QString> values;
    float scale = 1;
};

QColor Resolve(const std::shared_ptr<Palettes>& palettes, const QString& palette, const QString& colour) {
    // "s52.CHRED": the token after the symbol set's name.
    const QString token = colour.section('.', -1);
    std::lock_guard lock(palettes->mutex);
    auto pal = palettes->colours.find(palette);
    if (pal != palettes->colours.end()) {
        auto c = pal->second.find(token);
        if (c != pal->second.end()) return QColor::fromRgba(c->second);
    }
    return QColor(Qt::black);
}

class SymbolizerObject final : public SDKObject<SymbolizerObject, ISymbolizer> {
public:
    explicit SymbolizerObject(std::shared_ptr<const CatalogData> data) : data_(std::move(data)) {}
    SDKResult SetCurrentPalette(const SDKString* palette) override {
        const QString name = QOf(palette);
        if (name.isEmpty()) return SDK_E_BAD_ARGUMENT;
        std::lock_guard lock(mutex_);
        palette_ = name;
        return SDK_OK;
    }
    SDKResult CreateVisualObject(uint16_t id, gfx::I2DRenderTarget* target, float scale, base::ISDKStream* parameters,
                                 IVisualObject** out) override {
        if (!out) return SDK_E_BAD_ARGUMENT;
        *out = nullptr;
        if (!target || id == 0 || id > data_->commands.size()) return SDK_E_BAD_ARGUMENT;
        auto [set, sym] = data_->commands[id - 1];
        auto object = VisualObject::Make();
        object->symbol = data_->sets[set].symbols[sym];
        object->scale = scale;
        for (auto& [name, def] : object->symbol.parameters) object->values[name] = def;
        if (parameters) {
            std::string bytes;
            if (SDKFailed(parameters->ReadAll(&bytes))) return SDK_E_GENERAL;
            for (const QString& line : QString::fromStdString(bytes).split('\n', Qt::SkipEmptyParts)) {
                const int eq = line.indexOf('=');
                if (eq < 0) continue;
                QString key = line.left(eq);
                // Parameter ids (#n, counted from 1) or names.
                if (key.startsWith('#')) {
                    const int n = key.mid(1).toInt();
                    if (n < 1 || n > static_cast<int>(object->symbol.parameters.size())) return SDK_E_BAD_ARGUMENT;
                    key = object->symbol.parameters[static_cast<size_t>(n - 1)].first;
                }
                object->values[key] = line.mid(eq + 1);
            }
        }
        return HandOut(static_cast<IVisualObject*>(object.Get()), out);
    }
    SDKResult Symbolize(IVisualObject* visual, gfx::I2DRenderTarget* target, ISDKComponent* geometry, const float m[6],
                        IDrawingContext*) override {
        auto* v = dynamic_cast<VisualObject*>(visual);
        if (!v || !target || !m) return SDK_E_BAD_ARGUMENT;
        QPainter* painter = target->Painter();
        if (!painter) return SDK_E_GENERAL;
        QString palette;
        {
            std::lock_guard lock(mutex_);
            palette = palette_;
        }
        QPainterPath path;
        bool infinite = false;
        if (geometry) {
            auto* g = dynamic_cast<geometry::I2DGeometryPath*>(geometry);
            if (!g || !geometry::PathOf(g, &path, &infinite)) return SDK_E_BAD_ARGUMENT;
            if (infinite) return SDK_OK;
        }
        const QColor colour = Resolve(data_->palettes, palette, v->values.value("COLOR"));
        const QString kind = v->symbol.kind;
        painter->save();
        painter->setTransform(QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * painter->transform());
        if (kind == "area") {
            const double width = v->values.value("WIDTH").toDouble();
            if (width > 0) {
                // A light wash of the colour; its edge lies under the outline,
                // so it needs no antialiasing (a third of the cost).
                QColor light = colour;
                light.setAlphaF(static_cast<float>(std::min(0.4, 0.08 * width)));
                painter->setRenderHint(QPainter::Antialiasing, false);
                painter->fillPath(path, light);
            }
        } else if (kind == "line") {
            // Its width in pixels whatever the transformation. The raster
            // engine draws only one-pixel cosmetic pens on its fast path (a
            // wider pen is stroked into an outline and filled, ten times the
            // cost), so a wider line is one-pixel strokes side by side.
            const int width = std::max(1, qRound(v->values.value("WIDTH").toDouble() * 0.4));
            QPen pen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setCosmetic(true);
            const QTransform base = painter->transform();
            for (int dx = 0; dx < width; ++dx)
                for (int dy = 0; dy < width; ++dy) {
                    if (dx && dy) continue;  // the row and the column cover the thickness
                    painter->setTransform(base * QTransform::fromTranslate(dx, dy));
                    painter->strokePath(path, pen);
                }
            painter->setTransform(base);
        } else if (kind == "line_query") {
            painter->strokePath(path, QPen(colour, 1.5, Qt::DashLine));
        } else if (kind == "point_query" || kind == "text") {
            const QPointF at = kind == "text" ? QPointF(0, 0) : path.boundingRect().center();
            const QString text = kind == "text" ? v->values.value("STRING") : QStringLiteral("?");
            const double size = std::max(1.0, v->values.value("SIZE", "12").toDouble() * v->scale);
            const QPointF device = painter->transform().map(at);
            painter->resetTransform();
            QFont font = painter->font();
            font.setPixelSize(std::max(1, qRound(size * 96.0 / 72.0)));
            if (kind == "text" && v->scale >= 1.0f) font.setBold(true);
            painter->setFont(font);
            const QFontMetricsF fm(font);
            const QPointF origin(device.x() - fm.horizontalAdvance(text) / 2, device.y() + fm.ascent() / 2 - 1);
            if (v->values.contains("HALO")) {
                painter->setPen(Resolve(data_->palettes, palette, v->values.value("HALO")));
                for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
                    painter->drawText(origin + d, text);
            }
            painter->setPen(colour);
            painter->drawText(origin, text);
        }
        painter->restore();
        return SDK_OK;
    }

private:
    std::shared_ptr<const CatalogData> data_;
    std::mutex mutex_;
    QString palette_ = QStringLiteral("DAY");
};

class CatalogObject final : public SDKObject<CatalogObject, ISymbolSetCatalog> {
public:
    SDKResult RegisterSymbolSet(const SDKString* folder, base::ISDKStream* psc, SDKString* id) override {
        if (!folder || !psc || !id) return SDK_E_BAD_ARGUMENT;
        std::string bytes;
        if (SDKFailed(psc->ReadAll(&bytes))) return SDK_E_GENERAL;
        auto tree = base::ParseXml(bytes);
        if (!tree || tree->children.size() != 1 || tree->children[0]->name != "symbol_set") return SDK_E_GENERAL;
        QXmlStreamReader reader(QByteArray::fromStdString(bytes));
        SymbolSetDef set;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement()) continue;
            const auto attrs = reader.attributes();
            if (reader.name() == QStringLiteral("symbol_set")) {
                set.name = attrs.value("name").toString();
            } else if (reader.name() == QStringLiteral("symbol")) {
                set.symbols.push_back(SymbolDef{attrs.value("name").toString(), attrs.value("kind").toString(), {}});
            } else if (reader.name() == QStringLiteral("parameter") && !set.symbols.empty()) {
                set.symbols.back().parameters.push_back({attrs.value("name").toString(), attrs.value("default").toString()});
            }
        }
        if (set.name.isEmpty() || set.symbols.empty()) return SDK_E_GENERAL;
        set.id = QStringLiteral("sdl:%1").arg(set.name);
        for (const SymbolSetDef& other : data_->sets)
            if (other.name == set.name) return SDK_E_BAD_ARGUMENT;
        const size_t setIndex = data_->sets.size();
        for (size_t i = 0; i < set.symbols.size(); ++i) data_->commands.push_back({setIndex, i});
        const QString given = set.id;
        data_->sets.push_back(std::move(set));
        return PutText(id, given);
    }
    SDKResult GetPaletteManager(IPaletteManager** out) override {
        return HandOut(static_cast<IPaletteManager*>(PaletteManagerObject::Make(data_->palettes).Get()), out);
    }
    SDKResult ParseCommand(int32_t, const SDKString* text, uint16_t* commandId, base::ISDKStream** parameters) override {
        if (!text || !commandId || !parameters) return SDK_E_BAD_ARGUMENT;
        *commandId = 0;
        *parameters = nullptr;
        QString s = QOf(text).trimmed();
        if (!s.startsWith("SDL(") || !s.endsWith(')')) return SDK_E_GENERAL;
        s = s.mid(4, s.size() - 5);
        const QStringList pieces = s.split(';');
        const QString head = pieces.value(0);
        const int dot = head.indexOf('.');
        if (dot <= 0) return SDK_E_GENERAL;
        const QString setName = head.left(dot), symbol = head.mid(dot + 1);
        uint16_t found = 0;
        for (size_t c = 0; c < data_->commands.size() && !found; ++c) {
            auto [si, sy] = data_->commands[c];
            if (data_->sets[si].name == setName && data_->sets[si].symbols[sy].name == symbol) found = static_cast<uint16_t>(c + 1);
        }
        if (!found) return SDK_E_NOTHING_FOUND;
        // "WIDTH:width=\"3\"" gives WIDTH=3.
        std::string bytes;
        for (int i = 1; i < pieces.size(); ++i) {
            const QString& p = pieces[i];
            const int colon = p.indexOf(':'), eq = p.indexOf('=');
            if (colon <= 0 || eq < colon) return SDK_E_GENERAL;
            QString value = p.mid(eq + 1).trimmed();
            if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2) value = value.mid(1, value.size() - 2);
            bytes += (p.left(colon) + "=" + value + "\n").toStdString();
        }
        *commandId = found;
        return HandOut(base::MakeMemoryStream(std::move(bytes)).Get(), parameters);
    }
    SDKResult CreateSymbolizer(ISymbolizer** out) override {
        return HandOut(static_cast<ISymbolizer*>(SymbolizerObject::Make(data_).Get()), out);
    }
    SDKResult GetSymbolSetId(const SDKString* idText, uint16_t* setId) override {
        if (!setId) return SDK_E_BAD_ARGUMENT;
        *setId = 0;
        for (size_t i = 0; i < data_->sets.size(); ++i)
            if (data_->sets[i].id == QOf(idText)) *setId = static_cast<uint16_t>(i + 1);
        return *setId ? SDK_OK : SDK_E_NOTHING_FOUND;
    }
    SDKResult GetSymbolId(uint16_t setId, const SDKString* name, uint16_t* symbolId) override {
        if (!symbolId) return SDK_E_BAD_ARGUMENT;
        *symbolId = 0;
        for (size_t c = 0; c < data_->commands.size(); ++c) {
            auto [si, sy] = data_->commands[c];
            if (si + 1 == setId && data_->sets[si].symbols[sy].name == QOf(name)) *symbolId = static_cast<uint16_t>(c + 1);
        }
        return *symbolId ? SDK_OK : SDK_E_NOTHING_FOUND;
    }
    SDKResult GetParameterId(uint16_t setId, uint16_t symbolId, const SDKString* name, uint16_t* parameterId) override {
        if (!parameterId) return SDK_E_BAD_ARGUMENT;
        *parameterId = 0;
        if (symbolId == 0 || symbolId > data_->commands.size()) return SDK_E_BAD_ARGUMENT;
        auto [si, sy] = data_->commands[symbolId - 1];
        if (si + 1 != setId) return SDK_E_BAD_ARGUMENT;
        const auto& params = data_->sets[si].symbols[sy].parameters;
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].first == QOf(name)) *parameterId = static_cast<uint16_t>(i + 1);
        return *parameterId ? SDK_OK : SDK_E_NOTHING_FOUND;
    }
    SDKResult CreateScript(ISDLScript** out) override {
        return HandOut(static_cast<ISDLScript*>(ScriptObject::Make().Get()), out);
    }

private:
    std::shared_ptr<CatalogData> data_ = std::make_shared<CatalogData>();
};

class CatalogFactoryObject final : public SDKObject<CatalogFactoryObject, ISymbolSetCatalogFactory> {
public:
    SDKResult CreateCatalog(ISymbolSetCatalog** out) override {
        return HandOut(static_cast<ISymbolSetCatalog*>(CatalogObject::Make().Get()), out);
    }
};

SDKResult MakeCatalogFactory(ISDKComponent** out) {
    auto f = CatalogFactoryObject::Make();
    return HandOut(static_cast<ISDKComponent*>(static_cast<ISymbolSetCatalogFactory*>(f.Get())), out);
}

}  // namespace
}  // namespace vis::sdl

void RegisterSymbolizerComponents() { RegisterSDKComponent("SDLCatalogFactoryID", &vis::sdl::MakeCatalogFactory); }

}  // namespace sdk

SDKResult SDKGetResource(const char16_t* kind, const char16_t* subKind, const char16_t* path, int32_t, int32_t,
                         sdk::base::ISDKResource** out) {
    if (!out) return sdk::SDK_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!kind || !subKind || !path) return sdk::SDK_E_BAD_ARGUMENT;
    if (std::u16string(subKind) != u"entity") return sdk::SDK_E_NOT_SUPPORTED;
    if (std::u16string(kind) == u"file-system-temporary") {
        // A new file of the SDK's temporary storage, named after the path.
        QDir().mkpath(QDir::tempPath() + "/pelvo-sdk");
        QTemporaryFile made(QDir::tempPath() + "/pelvo-sdk/" + QString::fromStdU16String(path) + "-XXXXXX");
        made.setAutoRemove(false);
        if (!made.open()) return sdk::SDK_E_GENERAL;
        auto r = sdk::base::FileResource::Make(made.fileName(), true);
        return sdk::HandOut(static_cast<sdk::base::ISDKResource*>(r.Get()), out);
    }
    if (std::u16string(kind) != u"file-system") return sdk::SDK_E_NOT_SUPPORTED;
    const QString file = QString::fromStdU16String(path);
    if (!QFileInfo(file).isFile()) return sdk::SDK_E_NOTHING_FOUND;
    auto r = sdk::base::FileResource::Make(file, false);
    return sdk::HandOut(static_cast<sdk::base::ISDKResource*>(r.Get()), out);
}

SDKResult SDKCreateResourceReader(sdk::base::ISDKStream* stream, int32_t, sdk::ISDKComponent** out) {
    if (!out) return sdk::SDK_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!stream) return sdk::SDK_E_BAD_ARGUMENT;
    std::string bytes;
    if (SDKFailed(stream->ReadAll(&bytes))) return sdk::SDK_E_GENERAL;
    auto tree = sdk::base::ParseXml(bytes);
    if (!tree) return sdk::SDK_E_GENERAL;
    auto node = sdk::base::XmlNode::Make(tree, tree.get());
    return sdk::HandOut(static_cast<sdk::ISDKComponent*>(static_cast<sdk::base::ISDKXMLNode*>(node.Get())), out);
}
