/*
 * Turns the digit rule of TimeFields::acceptsText() into a validator verdict: Acceptable or
 * Invalid, never Intermediate.
 */
#include "timefieldvalidator.h"

#include "timefields.h"

TimeFieldValidator::TimeFieldValidator(bool hourField, QObject *parent)
    : QValidator(parent), m_hourField(hourField)
{}

QValidator::State TimeFieldValidator::validate(QString &input, int & /*pos*/) const
{
    return TimeFields::acceptsText(input, m_hourField) ? Acceptable : Invalid;
}
