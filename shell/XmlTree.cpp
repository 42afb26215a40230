/*
 * Turns XML bytes into a tree of XmlNode and back. parseXml finds the root and passes it to
 * readElement, which calls itself for each nested element; writeXml walks the finished tree the
 * same way through writeElement. On both ways an empty name is what marks a node as text. Names
 * are written with the prefixes they hold, so whoever adds a prefixed node must see that its
 * prefix is declared on it or above it.
 */
#include "shell/XmlTree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// A missing attribute and one with an empty value both come back as an empty string.
QString XmlNode::attribute(const QString& qualifiedName) const {
    for (const auto& [key, value] : attributes)
        if (key == qualifiedName) return value;
    return {};
}

// An existing attribute keeps its place in the order and a new one goes last, so no name is
// entered twice.
void XmlNode::setAttribute(const QString& qualifiedName, const QString& value) {
    for (auto& [key, old] : attributes) {
        if (key == qualifiedName) {
            old = value;
            return;
        }
    }
    attributes.emplace_back(qualifiedName, value);
}

// Looks at direct children only. The pointer leads into the children vector, so adding or removing
// children can invalidate it.
XmlNode* XmlNode::child(const QString& namespaceUri, const QString& localName) {
    for (XmlNode& c : children)
        if (c.is(namespaceUri, localName)) return &c;
    return nullptr;
}

// A default namespace gives a pointer to an empty string, which is not null. Declarations on
// ancestors are not searched.
const QString* XmlNode::prefixOf(const QString& namespaceUri) const {
    for (const auto& [prefix, uri] : namespaces)
        if (uri == namespaceUri) return &prefix;
    return nullptr;
}

namespace {

// Deeper documents are taken for damaged ones rather than read by ever deeper calls.
constexpr int deepest = 200;

// The reader must stand on the element's start tag; on success it stands on the matching end tag.
// The root has depth 0, so 201 nested levels pass and the next one fails.
bool readElement(QXmlStreamReader& reader, XmlNode& node, int depth) {
    if (depth > deepest) return false;
    node.name = reader.qualifiedName().toString();
    node.uri = reader.namespaceUri().toString();
    node.local = reader.name().toString();
    for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations())
        node.namespaces.emplace_back(d.prefix().toString(), d.namespaceUri().toString());
    for (const QXmlStreamAttribute& a : reader.attributes())
        node.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                node.children.emplace_back();
                // The child is filled in place. The reference stays valid because the deeper call
                // grows only the child's own vector.
                if (!readElement(reader, node.children.back(), depth + 1)) return false;
                break;
            case QXmlStreamReader::Characters:
                // Dropping whitespace-only runs keeps the old indentation from being written again
                // beside the new one.
                if (!reader.isWhitespace()) {
                    XmlNode text;
                    text.text = reader.text().toString();
                    node.children.push_back(std::move(text));
                }
                break;
            case QXmlStreamReader::EndElement: return true;
            default: break;
        }
    }
    // The input ended or broke before this element's end tag.
    return false;
}

void writeElement(QXmlStreamWriter& writer, const XmlNode& node) {
    if (node.name.isEmpty()) {
        writer.writeCharacters(node.text);
        return;
    }
    writer.writeStartElement(node.name);
    // The reader reports declarations apart from the attributes, so writing them as attributes
    // here repeats nothing. Prefix "a" gives xmlns:a, an empty one xmlns.
    for (const auto& [prefix, uri] : node.namespaces)
        writer.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix, uri);
    for (const auto& [key, value] : node.attributes) writer.writeAttribute(key, value);
    for (const XmlNode& c : node.children) writeElement(writer, c);
    writer.writeEndElement();
}

}  // namespace

std::unique_ptr<XmlNode> parseXml(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    auto root = std::make_unique<XmlNode>();
    bool seen = false;
    // Reading goes on after the root so that an error behind it still rejects the document.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (seen || !readElement(reader, *root, 0)) return nullptr;
            seen = true;
        }
    }
    if (reader.hasError() || !seen) return nullptr;
    return root;
}

QByteArray writeXml(const XmlNode& root) {
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writeElement(writer, root);
    writer.writeEndDocument();
    return bytes;
}
