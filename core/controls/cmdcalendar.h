#pragma once
// The date button: opens the date picker with itself, the property "_dDateValue" and _dCurrDate
// as the start date. The picker stores a picked date through _dDateValue_assign, which placed
// buttons override to write the date into the field they edit. Space and Enter don't press it.
#include <QDate>
#include <QToolButton>

namespace ormbel {

struct AppContext;

class cmdcalendar : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QDate _dDateValue READ dateValue WRITE _dDateValue_assign)
public:
    explicit cmdcalendar(AppContext& ctx, QWidget* parent = nullptr);

    QDate _dDateValue;
    QDate _dCurrDate;

    QDate dateValue() const { return _dDateValue; }
    // The assign hook; this class only stores the value.
    virtual void _dDateValue_assign(const QDate& value) { _dDateValue = value; }
    // Opens the picker; returns false when it could not open.
    bool openPicker();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    AppContext& mCtx;
};

} // namespace ormbel
