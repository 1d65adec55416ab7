#include "programs/pelvo3/network/program_server_view.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

#include "chart/manager/map_manager.h"
#include "chart/manager/map_view_initial_values.h"
#include "chart/view/map_view.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_symbol_sets.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

// The presentation properties of a display-parameter request, by the
// block's slots (the view's own table of slots and properties).
struct PropertySlot {
    int property;
    int slot;
};
constexpr PropertySlot kPropertySlots[] = {
    {0, 0},   {1, 1},   {2, 2},   {7, 3},   {5, 8},   {8, 10},  {9, 11},  {10, 12}, {11, 13},
    {14, 15}, {17, 18}, {19, 20}, {22, 23}, {34, 27}, {39, 29}, {40, 30}, {41, 31}, {60, 33},
    {54, 34}, {55, 35}, {64, 36}, {62, 39}, {74, 41}, {44, 43}};
// The block's fields that are no kernel property.
constexpr int kPlainSlots[] = {16, 38, 54, 56};
// The fourteen integers of a display-parameter request, in message order:
// the property each sets (-1: read and not used; 9 also sets 102, which the
// block does not carry).
constexpr std::array<int, 14> kIntegerProperties = {10, -1, 22, 9, 8, 64, 62, 17, 19, 14, -1, 74, 11, 60};
constexpr std::array<int, 4> kRealProperties = {0, 1, 2, 7};
constexpr int kClassFilterIndex = 10;  // the object-class filter switch among the integers
constexpr int kClassFilterWords = 228;

void SetInt(chart::manager::TMapDisplayParams& block, int property, int value) {
    const int slot = ServerViewParamSlot(property);
    if (slot >= 0) block.values[slot].i = value;
}

}  // namespace

int ServerViewParamSlot(int property) {
    for (const PropertySlot& p : kPropertySlots)
        if (p.property == property) return p.slot;
    return -1;
}

ProgramServerView::ProgramServerView(ProgramContext& context) : context_(context) {}

ProgramServerView::~ProgramServerView() { Stop(); }

bool ProgramServerView::Ensure() {
    if (view_) return true;
    chart::manager::MapManager* manager = context_.chartManager;
    if (!manager || !context_.mainView) return false;
    auto view = std::make_unique<chart::view::MapView>();
    view->BeginUpdate();
    if (view->Init(&window_, chart::view::kMapViewThird) != 1) return false;
    chart::manager::TMapViewInitialValues values;
    const GeoPoint centre = context_.mainView->Centre();
    values.centreLon = centre.lon;
    values.centreLat = centre.lat;
    values.scale = context_.mainView->Scale();
    values.displayCategory = 1;
    values.presentationName = "S52";
    if (manager->AddView(view.get(), &values) != 1) {
        view->UnInit();
        return false;
    }
    view->EndUpdate(true);
    view_ = std::move(view);
    return true;
}

void ProgramServerView::Open(std::optional<int> symbolization) {
    countdown_ = kRequestSeconds;
    view_->BeginUpdate();
    // The presentation brings its own palette: the colours are set after it.
    if (symbolization && context_.chartManager) {
        const int set = *symbolization != 0 ? kSymbolsS52 : kSymbolsInt1;
        context_.chartManager->SetViewPresentation(SymbolSetPresentation(set), view_.get());
    }
    const int own = context_.records.settings.colourScheme;
    if (own != requestedScheme_) view_->SetColourScheme(requestedScheme_);
}

void ProgramServerView::Close() {
    swapsAtRequest_ = view_->Renderer().SwapCount();
    view_->EndUpdate(false);
}

bool ProgramServerView::Request(const net::LineRequest& r) {
    using Kind = net::LineRequestKind;
    if (r.kind != Kind::kCentre && r.kind != Kind::kSetup && r.kind != Kind::kDisplay && r.kind != Kind::kRecentre)
        return false;
    if (!Ensure()) return false;
    switch (r.kind) {
        case Kind::kCentre: {
            GeoPoint point{deg2nrm(r.longitude), deg2nrm(r.latitude)};
            if (r.positionMode == 0) {
                const sensors::ChartPosition& own = context_.records.ownShip.ownPosition;
                point = GeoPoint{own.lon, own.lat};
            } else if (r.positionMode == 1 && context_.mainView) {
                point = context_.mainView->Centre();
            }
            Open();
            view_->SetCentre(point);
            break;
        }
        case Kind::kSetup:
            requestedScheme_ = std::clamp(r.colourScheme, 0, 2);
            window_.width = std::clamp(r.width, net::kMinViewSide, net::kMaxViewSide);
            window_.height = std::clamp(r.height, net::kMinViewSide, net::kMaxViewSide);
            Open(r.symbolization);
            if (r.scale > 0) view_->SetScale(static_cast<double>(r.scale));
            view_->SetRotation(static_cast<double>(r.rotation));
            break;
        case Kind::kDisplay: {
            chart::manager::TMapDisplayParams block;
            view_->GetDefaultDisplayParams(&block);
            SetInt(block, 5, 1);
            for (int property : {34, 39, 40, 41, 44, 54, 55}) SetInt(block, property, 0);
            for (int slot : kPlainSlots) block.values[slot].i = 0;
            for (std::size_t i = 0; i < kRealProperties.size(); ++i)
                block.values[ServerViewParamSlot(kRealProperties[i])].f = static_cast<float>(r.reals[i]);
            for (std::size_t i = 0; i < kIntegerProperties.size(); ++i)
                if (kIntegerProperties[i] >= 0) SetInt(block, kIntegerProperties[i], r.integers[i]);
            Open();
            view_->SetDisplayCategory(r.integers[0]);
            view_->SetDisplayParams(&block);
            std::array<int32_t, kClassFilterWords> filter{};
            const int32_t classes = r.integers[kClassFilterIndex] == 0 ? -1 : 0;
            for (int word : {20, 22, 92, 94}) filter[static_cast<std::size_t>(word)] = classes;
            filter[172] = -1;
            view_->SetObjectClassFilter(filter.data());
            break;
        }
        case Kind::kRecentre:
            Open();
            view_->SetCentreAtScreen(r.x, r.y);
            if (r.scaleFlag > 0 && r.newScale > 0) view_->SetScale(static_cast<double>(r.newScale));
            break;
        default:
            break;
    }
    Close();
    return true;
}

std::optional<std::string> ProgramServerView::TakePicture() {
    if (!view_ || countdown_ < 1) return std::nullopt;
    chart::view::MapViewRenderer& renderer = view_->Renderer();
    if (renderer.SwapCount() <= swapsAtRequest_ || renderer.IsDrawing()) return std::nullopt;
    QImage picture(window_.width.load(), window_.height.load(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        renderer.Paint(&painter);
    }
    // Back to the station's own colours once the client's picture is taken.
    if (context_.records.settings.colourScheme != requestedScheme_)
        view_->SetColourScheme(context_.records.settings.colourScheme);
    countdown_ = 0;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG")) return std::nullopt;
    return jpeg.toStdString();
}

void ProgramServerView::SecondTick() {
    if (countdown_ > 0) --countdown_;
}

void ProgramServerView::Stop() {
    if (!view_) return;
    if (context_.chartManager) context_.chartManager->RemoveView(chart::view::kMapViewThird);
    view_->Renderer().StopBackgroundDraw();
    view_->UnInit();
    view_.reset();
    countdown_ = 0;
}

}  // namespace pelvo3
