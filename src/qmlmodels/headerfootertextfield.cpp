/*
 * Builds a two-line text row; GenericField keeps the label, this class the footer.
 */
#include "qmlmodels/headerfootertextfield.h"

HeaderFooterTextField::HeaderFooterTextField(const QString &label, const QString &footer,
                                             QObject *parent)
    : GenericField(label, FT_HeaderFooterText, parent)
    , m_footer(footer)
{
}
