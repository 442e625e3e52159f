// Characters, the leaves of a formula: ordinary characters, palette
// characters that remember their record of the formula character table,
// prime marks, strings, line breaks, the end mark that closes every
// container, spaces and tabs. A character holds its code as one or two
// Shift-JIS bytes (the glyph byte in a symbol face) and a shared attribute.
#pragma once

#include "editors/formula/formula_attribute.h"
#include "editors/formula/formula_part.h"

class CECharacter : public CEPart {
    FORMULA_CLASS(CECharacter)
  public:
    void serialize(arc_archive& ar) override;

    // The code as a string of one or two bytes.
    std::string Code() const;
    uint8_t LeadByte() const { return code_[0]; }
    uint8_t TrailByte() const { return code_[1]; }
    const CEAttributeRef& Attribute() const { return attribute_; }
    void SetAttribute(CEAttributeRef a) { attribute_ = std::move(a); }

    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    int GetKind() const override { return kPartKindCharacter; }
    void AppendText(std::string& text) override;
    void SetBold(int flag) override;
    void SetItalic(int flag) override;
    int IsBold(int* all) override;
    int IsItalic(int* all) override;
    CEPart* CloneLook() override;
    void CopyLook(CEPart* snapshot) override;
    void RescaleFontSize(int new_base, int old_base) override;
    void SetTwoByteFontType(int type) override;
    void SetSchoolType(int type) override;
    void GetMaxFontSize(int* size) override;

    virtual int SetCharacter(std::string_view bytes, const CEAttributeRef& attribute);
    virtual int SetCode(uint8_t byte, const CEAttributeRef& attribute);
    virtual int WriteMathMLText(CZpXMLDocument document, CZpXMLElement element);
    virtual int IsSpacedOperator();

  protected:
    // Selects the attribute's font when it differs from the current one.
    void SelectFont(gdi_dc* dc, CECharacterAttribute** current);
    // The bytes measured and drawn (the middle dot for 0x81 0x7F in a construct).
    std::string DrawnText() const;
    // The face read through the manager's face lookup.
    std::string LookupFace() const;
    void ReplaceAttribute(std::string_view face, int size, int bold, int italic);
    uint8_t code_[3] = {0, 0, 0};
    CEAttributeRef attribute_;
    // The loaded attribute, interned once the part is read.
    friend class formula_loader;
};

class CNfCharacter : public CECharacter {
    FORMULA_CLASS(CNfCharacter)
  public:
    CNfCharacter() = default;
    explicit CNfCharacter(uint16_t id) : id_(id) {}
    void serialize(arc_archive& ar) override;
    int AppendToExpression(CZExContainer* target) override;
    uint16_t TableId() const { return id_; }
    void SetBold(int flag) override;
    void SetItalic(int flag) override;
    int IsBold(int* all) override;
    int IsItalic(int* all) override;
    int WriteMathMLText(CZpXMLDocument document, CZpXMLElement element) override;

  private:
    uint16_t id_ = 0;
};

class CNfDash : public CECharacter {
    FORMULA_CLASS(CNfDash)
  public:
    CNfDash() = default;
    explicit CNfDash(int count) : count_(count) {}
    void serialize(arc_archive& ar) override;
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    int Count() const { return count_; }
    int UnitWidth() const { return unit_; }

  private:
    int32_t count_ = 1;
    int32_t unit_ = 0;
};

class CEString : public CECharacter {
    FORMULA_CLASS(CEString)
  public:
    void serialize(arc_archive& ar) override;
    int GetKind() const override { return kPartKindString; }
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void AppendText(std::string& text) override;
    virtual int InitCharacter(std::string_view text, const CEAttributeRef& attribute);
    int SetCharacter(std::string_view bytes, const CEAttributeRef& attribute) override;
    int SetCode(uint8_t byte, const CEAttributeRef& attribute) override;
    const std::string& Text() const { return text_; }

  private:
    // Advance and extent of each character of the text.
    int32_t Walk(gdi_dc* dc, gdi_rect* box);
    std::string text_;
};

class CEReturnChar : public CECharacter {
    FORMULA_CLASS(CEReturnChar)
  public:
    void serialize(arc_archive& ar) override;
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    int GetSubKind() const override { return kSubKindReturn; }
    void AppendText(std::string& text) override;
    virtual int InitCharacter(const CEAttributeRef& attribute);
    gdi_point ReturnLineOffset() const { return line_offset_; }
    // Takes another line break's seven line-format words (a line split by
    // a new break keeps its format).
    void CopyLineFormat(const CEReturnChar& from) {
        value_a_ = from.value_a_;
        line_offset_ = from.line_offset_;
        value_b_ = from.value_b_;
        for (int i = 0; i < 3; ++i)
            values_cde_[i] = from.values_cde_[i];
    }

    // The pair every stored line break carries (stored and restored as is).
    static int32_t shared_pair[2];

  private:
    int32_t value_a_ = 0;
    gdi_point line_offset_{};
    int32_t value_b_ = 1000;
    int32_t values_cde_[3] = {};
};

class CEEoc : public CEReturnChar {
    FORMULA_CLASS(CEEoc)
  public:
    CEEoc();
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    void AppendText(std::string& text) override;
    int GetKind() const override { return kPartKindEndMark; }
    int InitCharacter(const CEAttributeRef& attribute) override;
    virtual void GetNominalCharSize(gdi_size& size) { size = nominal_; }

  private:
    gdi_size nominal_{};
};

class CESpaceChar : public CECharacter {
    FORMULA_CLASS(CESpaceChar)
  public:
    int GetSubKind() const override { return kSubKindSpace; }
    bool Draw(gdi_dc*, CECharacterAttribute**) override { return true; }
    void SetRect(const gdi_rect& r) override;
    virtual int InitCharacter(const CEAttributeRef& attribute);
};

class CETabChar : public CECharacter {
    FORMULA_CLASS(CETabChar)
  public:
    void serialize(arc_archive& ar) override;
    int GetSubKind() const override { return kSubKindTab; }
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc*, CECharacterAttribute**) override { return true; }
    void SetRect(const gdi_rect& r) override;
    virtual int InitCharacter(const CEAttributeRef& attribute);
    int32_t TabWidth() const { return tab_width_; }

  private:
    int32_t tab_width_ = 1000;
};

// A Shift-JIS lead byte (code page 932).
bool formula_is_lead_byte(uint8_t b);
