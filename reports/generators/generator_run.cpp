#include "reports/generators/generator_run.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace reports::generators {

namespace {

bool ParseColour(const char* text, int32_t& value) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!end || *end || end == text || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// Maps the page's logical units onto the device, keeping the page's shape.
void MapPage(QPainter& painter, int deviceWidth, int deviceHeight) {
    painter.setWindow(0, 0, kPageWidth, kPageHeight);
    const double scale = std::min(static_cast<double>(deviceWidth) / kPageWidth,
                                  static_cast<double>(deviceHeight) / kPageHeight);
    painter.setViewport(0, 0, static_cast<int>(kPageWidth * scale), static_cast<int>(kPageHeight * scale));
}

bool PaintAll(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& document) {
    const ReportPages pages(document);
    const ReportColours colours;  // paper: black on white
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        MapPage(painter, device.width(), device.height());
        pages.Paint(painter, i, colours);
    }
    return true;
}

}  // namespace

bool ParseGeneratorCommand(int argc, char** argv, GeneratorCommand& command, std::string& error) {
    if (argc >= 2 && std::strcmp(argv[1], "screen") == 0) {
        int32_t text = 0, background = 0, face = 0;
        if (argc != 5 || !ParseColour(argv[2], text) || !ParseColour(argv[3], background) ||
            !ParseColour(argv[4], face)) {
            error = "The screen command needs three colours.";
            return false;
        }
        command.kind = GeneratorCommand::Screen;
        command.colours = {ColourOf(text), ColourOf(background), ColourOf(face)};
        return true;
    }
    if (argc == 2 && std::strcmp(argv[1], "print") == 0) {
        command.kind = GeneratorCommand::Print;
        return true;
    }
    if (argc == 3 && std::strcmp(argv[1], "pdf") == 0 && argv[2][0] != '\0') {
        command.kind = GeneratorCommand::Pdf;
        command.pdfPath = argv[2];
        return true;
    }
    error = "Unknown command.";
    return false;
}

bool WriteScreenPages(const ReportDocument& document, const ReportColours& colours,
                      const std::filesystem::path& pageFolder, std::string& error) {
    std::error_code fault;
    std::filesystem::create_directories(pageFolder, fault);
    const ReportPages pages(document);
    for (int i = 0; i < pages.count(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "page%04d.svg", i + 1);
        const std::filesystem::path file = pageFolder / name;
        QSvgGenerator svg;
        svg.setFileName(QString::fromStdString(file.string()));
        svg.setSize(QSize(kPageWidth, kPageHeight));
        svg.setViewBox(QRect(0, 0, kPageWidth, kPageHeight));
        QPainter painter;
        if (!painter.begin(&svg)) {
            error = "Cannot write the page file '" + file.string() + "'";
            return false;
        }
        pages.Paint(painter, i, colours);
        painter.end();
        if (!std::filesystem::exists(file, fault)) {
            error = "Cannot write the page file '" + file.string() + "'";
            return false;
        }
    }
    return true;
}

bool WritePdf(const ReportDocument& document, const std::filesystem::path& file, std::string& error) {
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(254);  // a device pixel per page unit
    writer.setCreator("pelvo3");
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "Cannot write the PDF file '" + file.string() + "'";
        return false;
    }
    const bool painted = PaintAll(painter, writer, document);
    painter.end();
    std::error_code fault;
    if (!painted || !std::filesystem::exists(file, fault) || std::filesystem::file_size(file, fault) == 0) {
        error = "Cannot write the PDF file '" + file.string() + "'";
        return false;
    }
    return true;
}

bool PrintReport(const ReportDocument& document, std::string& error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QByteArray toFile = qgetenv("ORDREPORT_PRINT_FILE");
    if (!toFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(toFile));
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        error = "No printer is installed.";
        return false;
    }
    printer.setDocName(QString::fromStdString(document.title));
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = "The printer cannot be used.";
        return false;
    }
    const bool painted = PaintAll(painter, printer, document);
    painter.end();
    if (!painted) {
        error = "Printing failed.";
        return false;
    }
    return true;
}

int GeneratorMain(int argc, char** argv, const char* programName, const char* folder,
                  const std::function<bool(const std::filesystem::path&, ReportDocument&, std::string&)>& build) {
    // Drawing needs no screen: without a display the generator runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const std::filesystem::path programFolder = std::filesystem::current_path();
    const std::filesystem::path inputFolder = programFolder / "Temp" / folder;
    std::string error;
    GeneratorCommand command;
    ReportDocument document;
    bool done = ParseGeneratorCommand(argc, argv, command, error) && build(inputFolder, document, error);
    if (done) {
        switch (command.kind) {
            case GeneratorCommand::Screen:
                done = WriteScreenPages(document, command.colours, inputFolder / "Screen", error);
                break;
            case GeneratorCommand::Print: done = PrintReport(document, error); break;
            case GeneratorCommand::Pdf: done = WritePdf(document, command.pdfPath, error); break;
        }
    }
    if (done) return 0;
    std::ofstream(programFolder / (std::string(programName) + "_error.txt")) << error << "\n";
    return 1;
}

}  // namespace reports::generators
