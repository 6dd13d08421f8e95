#pragma once

namespace Dravnel::Core
{

/// A picture file decoded one row at a time from the top down, each row as the picture
/// looks on white: three bytes a pixel (red, green, blue), its transparent parts mixed with
/// white as every stored picture shows them, the same bytes as the toolkit's decoding of
/// the whole file then put on white. Made by `PictureFile::OpenRows`, which admits the file
/// as `PictureFile::Load` does; while it lives it holds one of the decodes that run at once
/// and its share of the bytes in flight.
///
/// Used by one thread at a time.
class PictureRows
{
public:
    virtual ~PictureRows() = default;
    PictureRows(const PictureRows&) = delete;
    PictureRows& operator=(const PictureRows&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    /// Decodes the next row into `row`, width times three bytes; false when the file turns
    /// out broken or every row has been read (no row comes after a false).
    virtual bool ReadRow(unsigned char* row) = 0;

protected:
    PictureRows(int width, int height) : m_width(width), m_height(height) {}

private:
    const int m_width;
    const int m_height;
};

} // namespace Dravnel::Core
