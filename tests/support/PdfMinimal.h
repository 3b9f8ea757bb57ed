// A PDF written from scratch for the tests and benchmarks: pages of lines of Helvetica text
// (Windows-1252 bytes), or pages without any text, as a scan would have.
#pragma once

#include <string>
#include <vector>

namespace morvix::test {

// Object numbers follow the order of the objet calls: 1 is the catalog, 2 the page tree and 3 the
// font, then page i is 4 + 2i and its content stream 5 + 2i; two pages give objects 4, 5 and 6, 7.
inline std::string pdfMinimal(const std::vector<std::vector<std::string>> &pages) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> positions;
    // Each object's byte offset is recorded before the object is appended, because the xref table
    // lists those offsets; its number is the count of objects so far.
    auto objet = [&](const std::string &corps) {
        positions.push_back(pdf.size());
        pdf += std::to_string(positions.size()) + " 0 obj\n" + corps + "\nendobj\n";
    };
    const size_t n = pages.size();
    std::string kids;
    for (size_t i = 0; i < n; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objet("<< /Type /Catalog /Pages 2 0 R >>");
    objet("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
    objet("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (size_t i = 0; i < n; ++i) {
        std::string flux;
        if (!pages[i].empty()) {
            // Text starts at (60, 800) with an 11-point font and 13-point leading; T* moves down
            // one line after each string.
            flux = "BT /F1 11 Tf 13 TL 60 800 Td\n";
            for (const std::string &ligne : pages[i]) {
                flux += '(';
                for (char c : ligne) {
                    // Parentheses and backslashes would end or break a PDF literal string, so each
                    // gets a backslash; every other byte passes unchanged.
                    if (c == '(' || c == ')' || c == '\\')
                        flux += '\\';
                    flux += c;
                }
                flux += ") Tj T*\n";
            }
            flux += "ET";
        } else {
            flux = "0 0 1 rg 60 60 400 600 re f"; // a picture-like fill, no text
        }
        objet("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << "
              "/F1 3 0 R >> >> /Contents " +
              std::to_string(5 + 2 * i) + " 0 R >>");
        objet("<< /Length " + std::to_string(flux.size()) + " >>\nstream\n" + flux + "\nendstream");
    }
    const size_t xref = pdf.size();
    // Entry 0 heads the free list; each entry is 20 bytes: a 10-digit offset, a 5-digit
    // generation, a flag, a space and a newline.
    pdf += "xref\n0 " + std::to_string(positions.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t p : positions) {
        std::string s = std::to_string(p);
        // For example, offset 9 is written as 0000000009.
        pdf += std::string(10 - s.size(), '0') + s + " 00000 n \n";
    }
    // /Size counts entry 0 as well, so it is one more than the number of objects.
    pdf += "trailer\n<< /Size " + std::to_string(positions.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace morvix::test
