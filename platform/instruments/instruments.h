#pragma once

// Instrument widgets painted with QPainter, standing in for the instrument
// components of the bridge windows. Each reports what the windows need: the
// knob every position change (programmatic ones too), the slider every
// change and, separately, the end of an operator's change.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace instruments {

// Digits with a unit, right-aligned: "%.*f" of the value and the unit text.
class DigitalDisplay : public QWidget {
    Q_OBJECT
public:
    explicit DigitalDisplay(QWidget* parent = nullptr);
    void SetValue(double value);
    void SetPrecision(int decimals);
    void SetUnits(const QString& units);
    void SetColour(const QColor& c);
    void SetPixelSize(int px);
    void SetBlackened(bool on);  // digits drawn in black: "no value"
    double Value() const { return value_; }
    QString Text() const;
    QColor Colour() const { return colour_; }
    int Precision() const { return precision_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    double value_ = 0;
    int precision_ = 1;
    QString units_;
    QColor colour_{0x88, 0xDD, 0xDD};
    int pixelSize_ = 32;
    bool blackened_ = false;
};

// An arrow lamp pointing left, right, up or down.
class LedArrow : public QWidget {
    Q_OBJECT
public:
    enum Direction { kLeft, kRight, kUp, kDown };
    explicit LedArrow(Direction d, QWidget* parent = nullptr);
    void SetLit(bool lit);
    bool Lit() const { return lit_; }
    void SetColours(const QColor& lit, const QColor& dark);

signals:
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    Direction direction_;
    bool lit_ = false;
    QColor litColour_{0, 255, 0}, darkColour_{60, 60, 60};
};

// A round knob from minimum to maximum; the wheel steps by one.
class Knob : public QWidget {
    Q_OBJECT
public:
    explicit Knob(int minimum, int maximum, QWidget* parent = nullptr);
    void SetPosition(int position);  // reports the change like the operator's
    int Position() const { return position_; }
    void SetIndicatorColours(const QColor& active, const QColor& inactive);
    QColor InactiveColour() const { return inactive_; }

signals:
    void positionChanged(int position);
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int PositionAt(QPoint p) const;
    int minimum_, maximum_, position_ = 0;
    bool held_ = false;
    QColor active_{0, 255, 0}, inactive_{0x88, 0xDD, 0xDD};
};

// A horizontal slider; positionChanged on every change, changeFinished when
// the operator lets go (or after a key or wheel step).
class Slider : public QWidget {
    Q_OBJECT
public:
    explicit Slider(int minimum, int maximum, QWidget* parent = nullptr);
    void SetPosition(int position);
    int Position() const { return position_; }
    void SetMaximum(int maximum);
    int Maximum() const { return maximum_; }
    void SetTicks(int major, int minor);
    void SetPointerColour(const QColor& c);

signals:
    void positionChanged(int position);
    void changeFinished();
    void pressed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    int PositionAt(int x) const;
    int minimum_, maximum_, position_ = 0;
    int major_ = 4, minor_ = 1;
    bool held_ = false;
    QColor pointer_{0, 255, 0};
};

// An angular gauge from -range to +range over a 280-degree arc, with a
// coloured section from `from` to `to`.
class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(double range, QWidget* parent = nullptr);
    void SetSection(double from, double to, const QColor& colour);
    void SetLabel(const QString& label);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double range_, from_ = 0, to_ = 0;
    QColor colour_{0x27, 0xC2, 0x9C};
    QString label_;
};

// A picture turned about its centre (the wind arrow).
class RotationDisplay : public QWidget {
    Q_OBJECT
public:
    explicit RotationDisplay(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    void SetAngle(double degrees);
    double Angle() const { return angle_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QImage picture_;
    double angle_ = 0;
};

}  // namespace instruments
