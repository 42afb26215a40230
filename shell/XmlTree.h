// A whole XML document as a tree of elements and texts, read and written back with what it holds:
// elements by their qualified names (as written), their namespace declarations and attributes as
// they were, the texts of elements. Whitespace between elements, comments and processing
// instructions are not kept; the written document is indented afresh.
#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

struct XmlNode {
    QString name;                                         // qualified name; empty for a text
    QString uri, local;                                   // namespace and local name of an element
    std::vector<std::pair<QString, QString>> namespaces;  // prefix ("" for the default) and URI
    std::vector<std::pair<QString, QString>> attributes;  // qualified name and value, in order
    QString text;                                         // of a text
    std::vector<XmlNode> children;

    bool is(const QString& namespaceUri, const QString& localName) const {
        return !name.isEmpty() && uri == namespaceUri && local == localName;
    }
    QString attribute(const QString& qualifiedName) const;
    void setAttribute(const QString& qualifiedName, const QString& value);
    // The first child element named so, or null.
    XmlNode* child(const QString& namespaceUri, const QString& localName);
    // The prefix this element declares for `namespaceUri`, or null when it declares none.
    const QString* prefixOf(const QString& namespaceUri) const;
};

// The root element of the document in `bytes`; null when it is not well-formed XML.
std::unique_ptr<XmlNode> parseXml(const QByteArray& bytes);
// The document: an XML declaration (UTF-8) and the root element.
QByteArray writeXml(const XmlNode& root);
