#pragma once

#include <QValidator>

// Holds a time field to the digit rule whatever way the text arrives: typed,
// pasted (Ctrl+V, Shift+Insert, the middle button, the context menu) or
// dropped. A text that breaks it is refused whole and the field keeps what
// it had.
class TimeFieldValidator final : public QValidator
{
    Q_OBJECT
public:
    TimeFieldValidator(bool hourField, QObject *parent);

    State validate(QString &input, int &pos) const override;

private:
    bool m_hourField;
};
