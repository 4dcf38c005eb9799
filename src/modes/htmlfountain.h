// The HTML mode: tag delimiters, element names, attribute names and values, quoted values,
// character entities, comments, URLs and mail addresses. Its parser carries one bit across tokens
// and rows (inside a tag or not) and the kind of the previous token.
#pragma once

#include "modes/fountain.h"
#include "modes/htmlscan.h"
#include "modes/parser.h"

#include <memory>

namespace orvane {

class THTMLFountain : public TFountain {
public:
    using TFountain::TFountain;
    ~THTMLFountain() override;

    TFountainColor& Ampersand() noexcept { return *FAmpersand; }
    TFountainColor& Mail() noexcept { return *FMail; }
    TFountainColor& Str() noexcept { return *FStr; }
    TFountainColor& TagAttribute() noexcept { return *FTagAttribute; }
    TFountainColor& TagAttributeValue() noexcept { return *FTagAttributeValue; }
    TFountainColor& TagColor() noexcept { return *FTagColor; }
    TFountainColor& TagElement() noexcept { return *FTagElement; }
    TFountainColor& Url() noexcept { return *FUrl; }
    // Setting a colour copies BkColor, Color and Style of the given one.
    void SetAmpersand(const TFountainColor& V) { FAmpersand->Assign(V); }
    void SetMail(const TFountainColor& V) { FMail->Assign(V); }
    void SetStr(const TFountainColor& V) { FStr->Assign(V); }
    void SetTagAttribute(const TFountainColor& V) { FTagAttribute->Assign(V); }
    void SetTagAttributeValue(const TFountainColor& V) { FTagAttributeValue->Assign(V); }
    void SetTagColor(const TFountainColor& V) { FTagColor->Assign(V); }
    void SetTagElement(const TFountainColor& V) { FTagElement->Assign(V); }
    void SetUrl(const TFountainColor& V) { FUrl->Assign(V); }

    // Copies the settings of another HTML mode, notifying once.
    void Assign(const TPersistent& Source) override;
    void ForEachColor(const TColorVisitor& Visit) override;

protected:
    void AddDefaultExts() override;
    void AddDefaultBrackets() override;
    void NewColorSet() override;
    TParserClass ParserClass() override;

private:
    std::unique_ptr<TFountainColor> FAmpersand, FMail, FStr, FTagAttribute, FTagAttributeValue, FTagColor,
        FTagElement, FUrl;
};

// The scanner of the HTML mode. ModeState is 0 in text, 1 inside a tag (5 inside a script's
// start tag, 6 inside a style's), 2 inside a declaration ("<!DOCTYPE ...>", "<?xml ...?>"), 3 in
// the body of a script and 4 in that of a style; LastTokenKind is the kind of the last token other
// than a tab.
class THTMLFountainParser : public TFountainParser {
public:
    static constexpr int msText = 0;
    static constexpr int msTag = 1;
    static constexpr int msDeclaration = 2;
    static constexpr int msScript = 3;
    static constexpr int msStyle = 4;
    static constexpr int msScriptTag = 5;
    static constexpr int msStyleTag = 6;

    explicit THTMLFountainParser(TFountain* Fountain);
    void BeginRow(std::string_view Text, const TRowAttributeData& Data) override;
    TTokenKind NextToken() override;
    TFountainColor* ColorForToken() override;

protected:
    void BuildScanTables() override;
    void ScanSingleQuoted() override;
    void ScanDoubleQuoted() override;
    void ScanNormalToken() override;
    virtual void ScanEntity();
    virtual void ScanSlash();
    virtual void ScanAttrName();
    virtual void ScanEquals();
    virtual void ScanAttrValue();
    virtual void ScanTagName();
    virtual void ScanTagClose();
    virtual void ScanTagOpen();
    virtual void ClassifyInTag();

    bool InTag() const noexcept { return FElementIndex == msTag || FElementIndex == msScriptTag || FElementIndex == msStyleTag; }
    void ScanMail() override;
    // Text of a script or style body, up to its end tag.
    virtual void ScanScriptText();
    // The body of a declaration, up to its '>'.
    virtual void ScanDeclaration();

private:
    void TakeQuotedInTag(Byte Quote, TTokenKind Kind);
    // An '@' follows the scan position in the text: without one no mail address can start.
    bool AtSignAhead() noexcept;

    const Byte* FAtSign = nullptr;  // the first '@' at or after some earlier scan position, or FEnd

    THTMLFountain* FHTMLFountain;  // null when the fountain is of another class
};

}  // namespace orvane
