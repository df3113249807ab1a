/*
 * Stores a picture's address and caption as given.
 */
#include "app/screenshot.h"

Screenshot::Screenshot(const QString& imageUrl, const QString& description, QObject* parent)
    : QObject(parent)
{
    m_imageUrl = imageUrl;
    m_description = description;
}
