// An RGB canvas for the intro's frames: fills, blended pixels, polygons,
// lines and text drawn with FreeType.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace videogen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h)) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgb& At(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    const Rgb& At(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    void Blend(int x, int y, Rgb c, double a);
    void FillRect(int x0, int y0, int x1, int y1, Rgb c, double a);
    // Even-odd fill of a closed polygon, with four-times vertical supersampling.
    void FillPolygon(const std::vector<std::pair<double, double>>& pts, Rgb c, double a);
    void Line(double x0, double y0, double x1, double y1, double width, Rgb c, double a);
    void Disc(double cx, double cy, double r, Rgb c, double a);
    void Darken(double k); // multiplies every pixel: fades
    void ToBytes(std::vector<uint8_t>* rgb24) const;

  private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// Text through FreeType; false when the font cannot be loaded.
class TextPen {
  public:
    TextPen() = default;
    ~TextPen();
    bool Load(const std::string& fontPath);
    // Draws centred on cx at baseline y; returns the width.
    int Centred(Canvas& c, const std::string& text, int pixelSize, double cx, double y, Rgb colour,
                double alpha, double letterSpacing = 0);

  private:
    void* lib_ = nullptr;
    void* face_ = nullptr;
};

} // namespace videogen
