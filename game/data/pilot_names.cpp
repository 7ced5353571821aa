// Surname pools for new pilots and GetPilotName.
#include <cstring>

#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/planes_pilots.h"

namespace {

// One pool of 100 common surnames per nationality.
constexpr const char* kPools[kSurnamePools][kSurnamesPerPool] = {
    // German
    {
        "Mueller",   "Schmidt",  "Schneider", "Fischer",    "Weber",   "Meyer",    "Wagner",     "Becker",
        "Schulz",    "Hoffmann", "Schaefer",  "Koch",       "Bauer",   "Richter",  "Klein",      "Wolf",
        "Schroeder", "Neumann",  "Schwarz",   "Zimmermann", "Braun",   "Krueger",  "Hofmann",    "Hartmann",
        "Lange",     "Schmitt",  "Werner",    "Schmitz",    "Krause",  "Meier",    "Lehmann",    "Schmid",
        "Schulze",   "Maier",    "Koehler",   "Herrmann",   "Koenig",  "Walter",   "Mayer",      "Huber",
        "Kaiser",    "Fuchs",    "Peters",    "Lang",       "Scholz",  "Moeller",  "Weiss",      "Jung",
        "Hahn",      "Schubert", "Vogel",     "Friedrich",  "Keller",  "Guenther", "Frank",      "Berger",
        "Winkler",   "Roth",     "Beck",      "Lorenz",     "Baumann", "Franke",   "Albrecht",   "Schuster",
        "Simon",     "Ludwig",   "Boehm",     "Winter",     "Kraus",   "Martin",   "Schumacher", "Kraemer",
        "Vogt",      "Stein",    "Jaeger",    "Otto",       "Sommer",  "Gross",    "Seidel",     "Heinrich",
        "Brandt",    "Haas",     "Schreiber", "Graf",       "Schulte", "Dietrich", "Ziegler",    "Kuhn",
        "Kuehn",     "Pohl",     "Engel",     "Horn",       "Busch",   "Bergmann", "Thomas",     "Voigt",
        "Sauer",     "Arnold",   "Wolff",     "Pfeiffer",
    },
    // Italian
    {
        "Rossi",      "Russo",   "Ferrari",  "Esposito",  "Bianchi",    "Romano",     "Colombo",
        "Ricci",      "Marino",  "Greco",    "Bruno",     "Gallo",      "Conti",      "DeLuca",
        "Mancini",    "Costa",   "Giordano", "Rizzo",     "Lombardi",   "Moretti",    "Barbieri",
        "Fontana",    "Santoro", "Mariani",  "Rinaldi",   "Caruso",     "Ferrara",    "Galli",
        "Martini",    "Leone",   "Longo",    "Gentile",   "Martinelli", "Vitale",     "Lombardo",
        "Serra",      "Coppola", "DeSantis", "DAngelo",   "Marchetti",  "Parisi",     "Villa",
        "Conte",      "Ferraro", "Ferri",    "Fabbri",    "Bianco",     "Marini",     "Grasso",
        "Valentini",  "Messina", "Sala",     "DeAngelis", "Gatti",      "Pellegrini", "Palumbo",
        "Sanna",      "Farina",  "Rizzi",    "Monti",     "Cattaneo",   "Morelli",    "Amato",
        "Silvestri",  "Mazza",   "Testa",    "Grassi",    "Pellegrino", "Carbone",    "Giuliani",
        "Benedetti",  "Barone",  "Rossetti", "Caputo",    "Montanari",  "Guerra",     "Palmieri",
        "Bernardi",   "Martino", "Fiore",    "DeRosa",    "Ferretti",   "Bellini",    "Basile",
        "Riva",       "Donati",  "Piras",    "Vitali",    "Battaglia",  "Sartori",    "Neri",
        "Costantini", "Milani",  "Pagano",   "Ruggiero",  "Sorrentino", "DAmico",     "Orlando",
        "Fumagalli",  "Negri",
    },
    // Rumanian
    {
        "Popescu",  "Ionescu",    "Popa",      "Pop",        "Radu",       "Dumitru",     "Stan",
        "Stoica",   "Gheorghe",   "Matei",     "Ciobanu",    "Constantin", "Serban",      "Rusu",
        "Mihai",    "Munteanu",   "Lazar",     "Marin",      "Florea",     "Dinu",        "Ene",
        "Dobre",    "Barbu",      "Nistor",    "Tudor",      "Cristea",    "Moldovan",    "Dima",
        "Toma",     "Ilie",       "Oprea",     "Zamfir",     "Anghel",     "Nita",        "Ungureanu",
        "Sandu",    "Sava",       "Neagu",     "Vasile",     "Enache",     "Preda",       "Mocanu",
        "Voicu",    "Manea",      "Avram",     "Stoian",     "Coman",      "Iordache",    "Mihaila",
        "Lupu",     "Tanase",     "Craciun",   "Ion",        "Paraschiv",  "Nedelcu",     "Grigore",
        "Rosu",     "Georgescu",  "Cojocaru",  "Bogdan",     "Surdu",      "Stanciu",     "Ivan",
        "Pavel",    "Bucur",      "Paun",      "Andrei",     "Nastase",    "Petrescu",    "Badea",
        "Cozma",    "Suciu",      "Alexandru", "Sima",       "Dragomir",   "Chiriac",     "Tanasescu",
        "Catana",   "Balan",      "Roman",     "Stefan",     "Neagoe",     "Cazacu",      "Vlad",
        "Petrache", "Moraru",     "Cretu",     "Dumitrescu", "Manole",     "Olaru",       "Iancu",
        "Sirbu",    "Tomescu",    "Buzatu",    "Dragan",     "Radulescu",  "Cantacuzino", "Agarici",
        "Vizanty",  "Serbanescu",
    },
    // Hungarian
    {
        "Nagy",     "Kovacs",  "Toth",      "Szabo",   "Horvath", "Varga",   "Kiss",     "Molnar", "Nemeth",
        "Farkas",   "Balogh",  "Papp",      "Takacs",  "Juhasz",  "Lakatos", "Meszaros", "Olah",   "Simon",
        "Racz",     "Fekete",  "Szilagyi",  "Torok",   "Feher",   "Balazs",  "Gal",      "Kis",    "Szucs",
        "Kocsis",   "Orsos",   "Pinter",    "Fodor",   "Szalai",  "Sipos",   "Magyar",   "Lukacs", "Gulyas",
        "Biro",     "Kiraly",  "Laszlo",    "Katona",  "Jakab",   "Bogdan",  "Balog",    "Sandor", "Boros",
        "Fazekas",  "Kelemen", "Antal",     "Orosz",   "Somogyi", "Fulop",   "Veres",    "Budai",  "Vincze",
        "Hegedus",  "Deak",    "Pap",       "Bakos",   "Mate",    "Illes",   "Vass",     "Bodnar", "Lengyel",
        "Szekeres", "Fabian",  "Vida",      "Pasztor", "Hajdu",   "Bartha",  "Borbely",  "Csonka", "Dudas",
        "Erdos",    "Halasz",  "Jozsa",     "Kertesz", "Kun",     "Major",   "Marton",   "Nyari",  "Oravecz",
        "Pal",      "Rozsa",   "Soos",      "Szakacs", "Szanto",  "Tamas",   "Tarr",     "Vadasz", "Vizi",
        "Zsiga",    "Bencze",  "Csizmadia", "Dobos",   "Gaspar",  "Hegyi",   "Imre",     "Kardos", "Buday",
        "Szekely",
    },
    // German, second pool
    {
        "Schaeffer", "Lindner",    "Kessler",   "Eckert",     "Huebner",   "Busch",     "Frey",
        "Kaufmann",  "Kremer",     "Ritter",    "Lenz",       "Mertens",   "Hesse",     "Ernst",
        "Reuter",    "Wendt",      "Stark",     "Paul",       "Roeder",    "Bach",      "Baier",
        "Boettcher", "Brinkmann",  "Dreyer",    "Ebert",      "Fink",      "Geiger",    "Goetz",
        "Hauser",    "Heinz",      "Hermann",   "Hinz",       "Jansen",    "Kirchner",  "Kleine",
        "Koerner",   "Kunz",       "Lindemann", "Marx",       "Menzel",    "Moser",     "Nagel",
        "Noack",     "Pfeifer",    "Raab",      "Rieger",     "Rose",      "Rupp",      "Sander",
        "Schaaf",    "Scheller",   "Schilling", "Schlegel",   "Schoen",    "Seifert",   "Sievers",
        "Specht",    "Stahl",      "Steffen",   "Stock",      "Thiel",     "Ullrich",   "Vetter",
        "Vollmer",   "Wagener",    "Wegner",    "Weidner",    "Wenzel",    "Wiedemann", "Witt",
        "Zander",    "Zeller",     "Barkhorn",  "Galland",    "Hartmann",  "Rall",      "Nowotny",
        "Moelders",  "Marseille",  "Mayer",     "Batz",       "Rudorffer", "Kittel",    "Lipfert",
        "Krupinski", "Hackl",      "Brendel",   "Stotz",      "Schuck",    "Wernicke",  "Bonin",
        "Ihlefeld",  "Obleser",    "Philipp",   "Rademacher", "Steinhoff", "Sturm",     "Trautloft",
        "Wilcke",    "Zwernemann",
    },
    // British
    {
        "Smith",    "Jones",     "Williams", "Taylor",   "Brown",    "Davies",   "Evans",      "Wilson",
        "Thomas",   "Johnson",   "Roberts",  "Robinson", "Thompson", "Wright",   "Walker",     "White",
        "Edwards",  "Hughes",    "Green",    "Hall",     "Lewis",    "Harris",   "Clarke",     "Dawson",
        "Jackson",  "Wood",      "Turner",   "Martin",   "Cooper",   "Hill",     "Ward",       "Morris",
        "Moore",    "Clark",     "Lee",      "King",     "Baker",    "Harrison", "Morgan",     "Allen",
        "James",    "Scott",     "Phillips", "Watson",   "Davis",    "Parker",   "Price",      "Bennett",
        "Young",    "Griffiths", "Mitchell", "Kelly",    "Cook",     "Carter",   "Richardson", "Bailey",
        "Collins",  "Bell",      "Shaw",     "Murphy",   "Miller",   "Cox",      "Richards",   "Fox",
        "Marshall", "Anderson",  "Simpson",  "Ellis",    "Adams",    "Lawrence", "Pearson",    "Wilkinson",
        "Foster",   "Chapman",   "Powell",   "Webb",     "Rogers",   "Gray",     "Mason",      "Hopkins",
        "Hunt",     "Stone",     "Campbell", "Matthews", "Owen",     "Palmer",   "Holmes",     "Mills",
        "Barnes",   "Knight",    "Lloyd",    "Butler",   "Russell",  "Barker",   "Fisher",     "Stevens",
        "Jenkins",  "Murray",    "Dixon",    "Harvey",
    },
    // Canadian
    {
        "Tremblay", "Gagnon",   "Roy",      "Cote",       "Bouchard", "Gauthier", "Morin",     "Lavoie",
        "Fortin",   "Gagne",    "Ouellet",  "Pelletier",  "Belanger", "Levesque", "Bergeron",  "Leblanc",
        "Paquette", "Girard",   "Simard",   "Boucher",    "Caron",    "Beaulieu", "Cloutier",  "Dube",
        "Poirier",  "Fournier", "Lapointe", "Leclerc",    "Lefebvre", "Poulin",   "Thibault",  "StPierre",
        "Nadeau",   "Martin",   "Landry",   "Martel",     "Bedard",   "Grenier",  "Lessard",   "Bernier",
        "Richard",  "Michaud",  "Hebert",   "Desjardins", "Couture",  "Turcotte", "Lachance",  "Parent",
        "Blais",    "Gosselin", "Savard",   "Proulx",     "Beaudoin", "Demers",   "Perron",    "Boudreau",
        "Cyr",      "Bolduc",   "Mercier",  "Smith",      "Brown",    "Tremaine", "MacDonald", "Campbell",
        "Stewart",  "Wilson",   "Anderson", "Taylor",     "Johnston", "Thompson", "MacLeod",   "Ross",
        "Fraser",   "Murray",   "Reid",     "Robertson",  "Graham",   "McKay",    "Bishop",    "Barker",
        "MacLaren", "Beurling", "Kerwin",   "Fumerton",   "Hayward",  "Russel",   "Godefroy",  "Edwards",
        "Chadburn", "Dunn",     "Kent",     "Turnbull",   "Ferguson", "Hamilton", "Ritchie",   "Sinclair",
        "McNab",    "Corbett",  "Dawson",   "Hanna",
    },
    // Polish
    {
        "Nowak",       "Kowalski",    "Wisniewski",    "Wojcik",      "Kowalczyk",    "Kaminski",
        "Lewandowski", "Zielinski",   "Szymanski",     "Wozniak",     "Dabrowski",    "Kozlowski",
        "Jankowski",   "Mazur",       "Wojciechowski", "Kwiatkowski", "Krawczyk",     "Kaczmarek",
        "Piotrowski",  "Grabowski",   "Zajac",         "Pawlowski",   "Michalski",    "Krol",
        "Wieczorek",   "Jablonski",   "Wrobel",        "Nowakowski",  "Majewski",     "Olszewski",
        "Stepien",     "Malinowski",  "Jaworski",      "Adamczyk",    "Dudek",        "Nowicki",
        "Pawlak",      "Gorski",      "Witkowski",     "Walczak",     "Sikora",       "Baran",
        "Rutkowski",   "Michalak",    "Szewczyk",      "Ostrowski",   "Tomaszewski",  "Pietrzak",
        "Zalewski",    "Wroblewski",  "Marciniak",     "Jasinski",    "Zawadzki",     "Sadowski",
        "Bak",         "Chmielewski", "Wlodarczyk",    "Borkowski",   "Czarnecki",    "Sawicki",
        "Sokolowski",  "Urbanski",    "Kubiak",        "Maciejewski", "Szczepanski",  "Kucharski",
        "Wilk",        "Kalinowski",  "Lis",           "Mazurek",     "Wysocki",      "Adamski",
        "Kazmierczak", "Wasilewski",  "Sobczak",       "Czerwinski",  "Andrzejewski", "Cieslak",
        "Glowacki",    "Zakrzewski",  "Kolodziej",     "Sikorski",    "Krajewski",    "Gajewski",
        "Szulc",       "Szymczak",    "Baranowski",    "Laskowski",   "Brzezinski",   "Makowski",
        "Ziolkowski",  "Przybylski",  "Domanski",      "Nowacki",     "Skalski",      "Urbanowicz",
        "Zumbach",     "Gladych",     "Horbaczewski",  "Frantisek",
    },
    // Czech
    {
        "Novak",   "Svoboda", "Novotny",  "Dvorak",    "Cerny",         "Prochazka", "Kucera",     "Vesely",
        "Horak",   "Nemec",   "Marek",    "Pospisil",  "Pokorny",       "Hajek",     "Kral",       "Jelinek",
        "Ruzicka", "Benes",   "Fiala",    "Sedlacek",  "Dolezal",       "Zeman",     "Kolar",      "Navratil",
        "Cermak",  "Vanek",   "Urban",    "Blazek",    "Kriz",          "Kovar",     "Kratochvil", "Bartos",
        "Vlcek",   "Polak",   "Musil",    "Kopecky",   "Simek",         "Konecny",   "Maly",       "Holub",
        "Stastny", "Cech",    "Kadlec",   "Stepanek",  "Dostal",        "Soukup",    "Sykora",     "Mares",
        "Moravec", "Valenta", "Tichy",    "Vavra",     "Matousek",      "Bures",     "Rihova",     "Kubat",
        "Hruby",   "Ptacek",  "Sevcik",   "Kalina",    "Janda",         "Pesek",     "Slama",      "Kubicek",
        "Klima",   "Hrubes",  "Stransky", "Vojtech",   "Mach",          "Habr",      "Kohout",     "Malek",
        "Mikes",   "Nemecek", "Ondracek", "Pavlik",    "Rezac",         "Richter",   "Rous",       "Sladek",
        "Smetana", "Spacek",  "Stejskal", "Suchy",     "Tesar",         "Toman",     "Vacek",      "Vitek",
        "Vondra",  "Zika",    "Zima",     "Fajtl",     "Kuttelwascher", "Vasatko",   "Hanzlik",    "Perina",
        "Mrazek",  "Hlado",   "Fejfar",   "Chaloupka",
    },
    // French
    {
        "Martin",    "Bernard",   "Dubois",  "Thomas",   "Robert",   "Richard",  "Petit",     "Durand",
        "Leroy",     "Moreau",    "Simon",   "Laurent",  "Lefebvre", "Michel",   "Garcia",    "David",
        "Bertrand",  "Roux",      "Vincent", "Fournier", "Morel",    "Girard",   "Andre",     "Lefevre",
        "Mercier",   "Dupont",    "Lambert", "Bonnet",   "Francois", "Martinez", "Legrand",   "Garnier",
        "Faure",     "Rousseau",  "Blanc",   "Guerin",   "Muller",   "Henry",    "Roussel",   "Nicolas",
        "Perrin",    "Morin",     "Mathieu", "Clement",  "Gauthier", "Dumont",   "Lopez",     "Fontaine",
        "Chevalier", "Robin",     "Masson",  "Sanchez",  "Gerard",   "Boyer",    "Denis",     "Lemaire",
        "Duval",     "Joly",      "Gautier", "Roger",    "Roche",    "Roy",      "Noel",      "Meyer",
        "Lucas",     "Meunier",   "Jean",    "Perez",    "Marchand", "Dufour",   "Blanchard", "Marie",
        "Barbier",   "Brun",      "Dumas",   "Brunet",   "Schmitt",  "Leroux",   "Colin",     "Fernandez",
        "Pierre",    "Renard",    "Arnaud",  "Rolland",  "Caron",    "Aubert",   "Giraud",    "Leclerc",
        "Vidal",     "Bourgeois", "Renaud",  "Lemoine",  "Picard",   "Gaillard", "Philippe",  "Leclercq",
        "Lacroix",   "Fabre",     "Dupuis",  "Olivier",
    },
    // American
    {
        "Smith",      "Johnson",   "Williams", "Brown",    "Jones",    "Miller",  "Davis",     "Wilson",
        "Anderson",   "Taylor",    "Thomas",   "Moore",    "Martin",   "Jackson", "Thompson",  "White",
        "Harris",     "Clark",     "Lewis",    "Robinson", "Walker",   "Young",   "Allen",     "King",
        "Wright",     "Scott",     "Hill",     "Green",    "Adams",    "Baker",   "Nelson",    "Carter",
        "Mitchell",   "Roberts",   "Turner",   "Phillips", "Campbell", "Parker",  "Evans",     "Edwards",
        "Collins",    "Stewart",   "Morris",   "Murphy",   "Cook",     "Rogers",  "Morgan",    "Cooper",
        "Peterson",   "Reed",      "Bailey",   "Bell",     "Kelly",    "Howard",  "Cox",       "Ward",
        "Richardson", "Watson",    "Brooks",   "Wood",     "James",    "Bennett", "Gray",      "Hughes",
        "Price",      "Sanders",   "Myers",    "Long",     "Ross",     "Foster",  "Powell",    "Jenkins",
        "Perry",      "Russell",   "Sullivan", "Butler",   "Barnes",   "Fisher",  "Henderson", "Coleman",
        "Simmons",    "Patterson", "Jordan",   "Reynolds", "Hamilton", "Graham",  "Wallace",   "Cole",
        "West",       "Hayes",     "Bryant",   "Gibson",   "Ellis",    "Stevens", "Murray",    "Ford",
        "Marshall",   "Owens",     "Hunter",   "Dunlap",
    },
    // Australian
    {
        "Smith",    "Jones",    "Williams", "Brown",    "Wilson",   "Taylor",   "Johnson",  "White",
        "Martin",   "Anderson", "Thompson", "Brennan",  "Thomas",   "Walker",   "Harris",   "Lee",
        "Ryan",     "Robinson", "Kelly",    "King",     "Davis",    "Wright",   "Evans",    "Roberts",
        "Green",    "Hall",     "Wood",     "Jackson",  "Clarke",   "Sheridan", "Kearney",  "Lewis",
        "James",    "Phillips", "Mitchell", "Scott",    "Campbell", "Morris",   "Young",    "Turner",
        "Hill",     "Murphy",   "Cook",     "Allen",    "Baker",    "Edwards",  "Moore",    "Harrison",
        "Collins",  "Watson",   "Stewart",  "Murray",   "Hughes",   "Ward",     "Bell",     "Parker",
        "Cooper",   "Mills",    "Gray",     "Graham",   "Kennedy",  "Shaw",     "Quinn",    "Dunn",
        "Ross",     "Reid",     "Hunt",     "Fraser",   "Cameron",  "McDonald", "Sullivan", "Gordon",
        "Russell",  "Webb",     "Knight",   "Carroll",  "Barnes",   "Miller",   "Hayes",    "Burke",
        "Hamilton", "Duncan",   "Caldwell", "Truscott", "Lyons",    "Cullen",   "Finucane", "Bungey",
        "Gaze",     "Kingaby",  "Grace",    "Curchin",  "Dunning",  "Crossley", "Yule",     "Lovell",
        "Holland",  "Carey",    "Donnelly", "Gibbs",
    },
    // New Zealand
    {
        "Smith",    "Wilson",     "Williams", "Brown",     "Taylor",  "Jones",     "Thompson", "Anderson",
        "Walker",   "Campbell",   "Stewart",  "Robertson", "Harris",  "White",     "Clark",    "Martin",
        "Mitchell", "Scott",      "Young",    "Thomas",    "King",    "Wright",    "Hall",     "Morris",
        "Johnston", "Reid",       "Miller",   "Ross",      "Roberts", "Cameron",   "Jackson",  "Hill",
        "Murray",   "Baker",      "Allan",    "Davis",     "Lee",     "Kelly",     "Evans",    "Bell",
        "Hughes",   "Turner",     "Watson",   "Ryan",      "Green",   "Moore",     "Wood",     "Fraser",
        "Graham",   "Johnson",    "Simpson",  "Mackenzie", "Davies",  "Hunter",    "McDonald", "Cooper",
        "Collins",  "Edwards",    "Grant",    "Hamilton",  "Gray",    "Shaw",      "Morrison", "Lewis",
        "Kerr",     "Gordon",     "Clarke",   "Ward",      "Carter",  "Henderson", "Paterson", "Findlay",
        "Sinclair", "Cunningham", "Douglas",  "Chapman",   "Dixon",   "Parker",    "Duncan",   "Lawson",
        "Milne",    "Irvine",     "Black",    "Craig",     "Harvey",  "Russell",   "Gibson",   "Spence",
        "Buchanan", "Deere",      "Aitken",   "Lawrence",  "Hight",   "Kay",       "Mackie",   "Pattison",
        "Crawford", "Pearce",     "Tait",     "Upton",
    },
    // Dutch
    {
        "DeJong",         "Jansen",       "DeVries",      "VandenBerg",  "VanDijk",     "Bakker",
        "Janssen",        "Visser",       "Smit",         "Meijer",      "DeBoer",      "Mulder",
        "DeGroot",        "Bos",          "Vos",          "Peters",      "Hendriks",    "VanLeeuwen",
        "Dekker",         "Brouwer",      "DeWit",        "Dijkstra",    "Smits",       "DeGraaf",
        "VanderMeer",     "VanderLinden", "Kok",          "Jacobs",      "DeHaan",      "Vermeulen",
        "VandenHeuvel",   "VanderVeen",   "VandenBroek",  "DeBruijn",    "DeBruin",     "VanderHeijden",
        "Schouten",       "VanBeek",      "Willems",      "VanVliet",    "VandeVen",    "Hoekstra",
        "Maas",           "Verhoeven",    "Koster",       "VanDam",      "VanderWal",   "VanWijk",
        "Prins",          "Blom",         "Huisman",      "DeLange",     "Kuipers",     "VanVeen",
        "Post",           "Kuiper",       "Veenstra",     "Kramer",      "VandenBrink", "Scholten",
        "VanWijngaarden", "Martens",      "Vonk",         "VanderPloeg", "Timmermans",  "Groen",
        "Bosman",         "Wouters",      "Verbeek",      "Hofman",      "Brink",       "Postma",
        "VanderMolen",    "Hermans",      "Boer",         "Kramers",     "Sanders",     "Vink",
        "Jonker",         "Vermeer",      "Evers",        "Hoogland",    "Gerritsen",   "Smeets",
        "Bosch",          "Wagenaar",     "Hooghiemstra", "Plesman",     "Tideman",     "Steenbergen",
        "Stoop",          "Kuhlmann",     "Bleeker",      "Verhagen",    "Zwart",       "Schipper",
        "Bakx",           "Boon",         "Stam",         "Roos",
    },
    // Norwegian
    {
        "Hansen",      "Johansen",   "Olsen",         "Larsen",     "Andersen",  "Pedersen",    "Nilsen",
        "Kristiansen", "Jensen",     "Karlsen",       "Johnsen",    "Pettersen", "Eriksen",     "Berg",
        "Haugen",      "Hagen",      "Johannessen",   "Andreassen", "Jacobsen",  "Dahl",        "Jorgensen",
        "Halvorsen",   "Henriksen",  "Lund",          "Sorensen",   "Jakobsen",  "Moen",        "Gundersen",
        "Iversen",     "Strand",     "Solberg",       "Svendsen",   "Eide",      "Knutsen",     "Martinsen",
        "Paulsen",     "Bakken",     "Kristoffersen", "Mathisen",   "Lie",       "Amundsen",    "Brekke",
        "Rasmussen",   "Tangen",     "Lunde",         "Solheim",    "Berge",     "Moe",         "Nygaard",
        "Bakke",       "Kristensen", "Fredriksen",    "Holm",       "Lien",      "Hauge",       "Christensen",
        "Andresen",    "Nielsen",    "Knudsen",       "Evensen",    "Sather",    "Aas",         "Myhre",
        "Hanssen",     "Skogen",     "Haugland",      "Thomassen",  "Sivertsen", "Simonsen",    "Danielsen",
        "Berntsen",    "Sandvik",    "Rolfsen",       "Aasen",      "Dale",      "Vik",         "Hoel",
        "Ruud",        "Torgersen",  "Gulbrandsen",   "Birkeland",  "Fossum",    "Engen",       "Aune",
        "Heggelund",   "Mjelde",     "Bjornstad",     "Grotnes",    "Fuglesang", "Kyllingmark", "Ullestad",
        "Austeen",     "Birksted",   "Mollestad",     "Osnes",      "Tvedt",     "Sunde",       "Wiig",
        "Helgesen",    "Eggen",
    },
    // South African
    {
        "VanderMerwe", "Botha",       "Pretorius",  "Smit",       "Smith",       "VanWyk",       "DuToit",
        "Venter",      "Nel",         "Fourie",     "Steyn",      "Coetzee",     "Kruger",       "Jacobs",
        "VanZyl",      "Jordaan",     "Potgieter",  "Swanepoel",  "Louw",        "Barnard",      "Marais",
        "Meyer",       "DuPlessis",   "Oosthuizen", "Mahlangu",   "Erasmus",     "Viljoen",      "Lombard",
        "Engelbrecht", "Naidoo",      "Visser",     "Cloete",     "Roux",        "Mostert",      "DeBeer",
        "Booysen",     "Williams",    "Grobler",    "Olivier",    "Rossouw",     "Bezuidenhout", "Vermeulen",
        "Muller",      "VanRensburg", "Strydom",    "Jansen",     "Myburgh",     "Cronje",       "Kotze",
        "VanNiekerk",  "Badenhorst",  "Malan",      "Wessels",    "Hattingh",    "Ferreira",     "Hendricks",
        "Terblanche",  "Pienaar",     "Joubert",    "DeVilliers", "Schoeman",    "Fick",         "Bosman",
        "Theron",      "Brand",       "Greyling",   "Basson",     "Snyman",      "Lubbe",        "Taljaard",
        "Blignaut",    "Conradie",    "Ackermann",  "Bekker",     "Breytenbach", "Burger",       "Delport",
        "Esterhuizen", "Geldenhuys",  "Hugo",       "Kriel",      "Labuschagne", "Liebenberg",   "Moolman",
        "Nortje",      "Prinsloo",    "Rademeyer",  "Scheepers",  "Serfontein",  "Stander",      "Uys",
        "Wolmarans",   "Meiring",     "Pattle",     "Steenkamp",  "Tuck",        "Dundas",       "Kuhlmann",
        "Tyrer",       "Clouston",
    },
    // British, second pool
    {
        "Wallace",  "Stephens",  "Fletcher", "Hawkins",   "Lawrence", "Day",       "Armstrong", "Austin",
        "Baldwin",  "Bates",     "Berry",    "Black",     "Blake",    "Booth",     "Boyd",      "Bradley",
        "Burton",   "Byrne",     "Cole",     "Crawford",  "Cross",    "Curtis",    "Dawson",    "Dean",
        "Doyle",    "Duncan",    "Elliott",  "Ferguson",  "Fleming",  "Ford",      "Fox",       "Francis",
        "Gardner",  "Gibson",    "Gill",     "Gordon",    "Graham",   "Grant",     "Hamilton",  "Hart",
        "Hayes",    "Henderson", "Holland",  "Howard",    "Hudson",   "Hunter",    "Johnston",  "Jordan",
        "Kennedy",  "Kerr",      "Lane",     "Lawson",    "Lowe",     "Lynch",     "Marsh",     "McDonald",
        "Miles",    "Moss",      "Newman",   "Nicholson", "Norman",   "Osborne",   "Page",      "Payne",
        "Pearce",   "Perry",     "Porter",   "Potter",    "Reid",     "Reynolds",  "Rose",      "Ross",
        "Saunders", "Sharp",     "Spencer",  "Stone",     "Sutton",   "Tucker",    "Walsh",     "Warren",
        "Watts",    "Webster",   "Wells",    "West",      "Wheeler",  "Whitehead", "Wilkins",   "Willis",
        "Woods",    "Wyatt",     "Bader",    "Tuck",      "Malan",    "Stanford",  "Townsend",  "Deere",
        "Lacey",    "Gleed",     "Beamish",  "Sailor",
    },
    // American, second pool
    {
        "Alexander", "Baker",    "Barrett", "Bishop",     "Black",    "Boyd",      "Bradley",   "Burns",
        "Burke",     "Bush",     "Carlson", "Carpenter",  "Carr",     "Chapman",   "Clarke",    "Cunningham",
        "Daniels",   "Dixon",    "Duncan",  "Dunn",       "Elliott",  "Ferguson",  "Fields",    "Fitzgerald",
        "Fletcher",  "Franklin", "Freeman", "Fuller",     "Gardner",  "Garrett",   "Gilbert",   "Gordon",
        "Grant",     "Greene",   "Griffin", "Hansen",     "Harper",   "Harrison",  "Hart",      "Harvey",
        "Hawkins",   "Hicks",    "Holmes",  "Howell",     "Hudson",   "Hunt",      "Hunter",    "Jacobs",
        "Johnston",  "Kennedy",  "Knight",  "Lane",       "Larson",   "Lawrence",  "Lynch",     "Mason",
        "Mcdonald",  "Meyer",    "Mills",   "Montgomery", "Morrison", "Myers",     "Nichols",   "Olson",
        "Palmer",    "Payne",    "Pierce",  "Porter",     "Rice",     "Riley",     "Robertson", "Ryan",
        "Schmidt",   "Shaw",     "Snyder",  "Spencer",    "Stephens", "Stone",     "Tucker",    "Wagner",
        "Warren",    "Watkins",  "Weaver",  "Webb",       "Welch",    "Wells",     "Wheeler",   "Williamson",
        "Woods",     "Gabreski", "Johnson", "Preddy",     "Walsh",    "Blakeslee", "Zemke",     "Godfrey",
        "Gentile",   "Beeson",   "Mahurin", "Schilling",
    },
};

// Tells a usable surname slot from an empty one by its first character alone: "DeLuca" passes,
// while "deLuca", an empty string or a name starting with an accented capital does not. It serves
// both the compile-time check in PoolsAreFilled and the run-time picks in LeastUsedInPool and
// GetPilotName, so it has to stay constexpr.
constexpr bool IsNamedEntry(const char* s) {
    // The null test has to come first. A slot without an initializer is null and GetSurname
    // returns null for a bad index, and reading s[0] through either would be undefined at run time
    // and a compile error inside the static_assert.
    return s != nullptr && s[0] >= 'A' && s[0] <= 'Z';
}

// Walks the whole table during compilation. A row with fewer names than kSurnamesPerPool still
// compiles, its remaining pointers being null, and this is what notices it; a row with too many
// names is rejected by the language itself. Between them every row ends up with exactly
// kSurnamesPerPool names.
constexpr bool PoolsAreFilled() {
    // The reference keeps each row an array. Taken by value, the row would decay to a plain
    // pointer and the inner loop could not range over it.
    for (const auto& pool : kPools)
        for (const char* s : pool)
            if (!IsNamedEntry(s)) return false;
    return true;
}
// Raising kSurnamePools or kSurnamesPerPool without adding the names stops the build here.
// Repeated names are allowed: "Hartmann" stands in both German pools, and the two slots are
// counted apart because use is kept by slot and not by spelling.
static_assert(PoolsAreFilled(), "every surname slot holds a name beginning with a capital");

// Beyond this many draws the least-used name of the pool is taken, so a worn pool still ends.
constexpr int32_t kMaxNameDraws = 1000;

// Turns a nationality into a row of kPools. The literals are row positions counted from 0 in the
// order of the table (4 is the second German pool, 5 British, 10 American, 16 and 17 the second
// British and American pools), so inserting or moving a row means changing them too. New rows at
// the end leave them valid.
int32_t PickPool(int32_t n) {
    // Only nationalities that share several pools, or that borrow another one's pool, need a case.
    // The others go through default, where the nationality number itself is the row.
    switch (n) {
    case NAT_GERMAN:
        // Taking the draw as even over 0 to 98, the 33 values 0 to 32 choose the second German
        // pool, which is one pilot in three; the other 66 values stay with the first pool.
        return Random(99) < 33 ? 4 : 0;
    case NAT_BRITISH: {
        // This test comes before the mixed one, so the second pool gets its full third of the
        // British pilots and the tests below share out only the remaining two thirds. Swapping the
        // two lines would change the odds.
        if (Random(99) < 33) return 16;
        // A fresh draw, made only when the first one failed. With even draws, 10 of 99 values
        // pass, about a tenth of the remaining two thirds, or near 7 in 100 of all British pilots.
        // The sum runs over rows 5 to 15 for draws of 0 to 10, from British up to South African,
        // so it can land on the plain British pool again but never on 16 or 17.
        if (Random(99) < 10) return 5 + Random(11);
        // What is left after both tests, about 60 in 100 with even draws, takes the first British
        // pool.
        return 5;
    }
    case NAT_AMERICAN: {
        // The order is the reverse of the British case: the mixed test comes first and so applies
        // to all American pilots, about 10 in 100 with even draws, and not just to those left over
        // from the second pool. It covers the same rows 5 to 15, which include the first American
        // pool at 10.
        if (Random(99) < 10) return 5 + Random(11);
        // A third of the remaining 90 in 100 go to the second American pool, about 30 in 100
        // overall, which leaves some 60 in 100 for row 10 below.
        if (Random(99) < 33) return 17;
        return 10;
    }
    // This nationality has no row of its own and shares the Italian names, along with their use
    // counts, so names given to one side also become less likely on the other.
    case NAT_ITALIAN_ALLIED:
        return 1;
    default:
        // Here the nationality number must agree with the order of the rows in kPools: 2 gives
        // Rumanian names, 7 Polish, 14 Norwegian. A negative number or one past the last row falls
        // back to row 0, so the result can be used as a row index without a further check.
        return n >= 0 && n < kSurnamePools ? n : 0;
    }
}

// The fallback of GetPilotName when its random draws run out. It scans one pool without drawing
// anything, so it takes a fixed number of steps and gives the same answer for the same counts. It
// returns the flat index used by gSurnameUse and GetSurname, not the slot within the pool.
int32_t LeastUsedInPool(int32_t pool) {
    // Below zero means that no usable slot has been seen yet. It also keeps gSurnameUse[best] from
    // being read before best is a real index, since best < 0 is tested first.
    int32_t best = -1;
    for (int32_t r = 0; r < kSurnamesPerPool; ++r) {
        // Flat numbering: row times row length plus slot. Slot 2 of pool 16 is 16 * 100 + 2 =
        // 1602, "Fletcher". GetSurname undoes this with a division and a remainder, so both have
        // to use the same row length.
        const int32_t i = pool * kSurnamesPerPool + r;
        // The strict comparison keeps the earlier slot on a tie. If the first three names of pool
        // 5 were used 4, 2 and 2 times and no other name less than twice, the result would be 501,
        // "Jones", and not 502.
        if (IsNamedEntry(kPools[pool][r]) && (best < 0 || gSurnameUse[i] < gSurnameUse[best])) best = i;
    }
    // Still -1 if no slot in the pool passed IsNamedEntry. The static_assert rules that out for
    // the present table, but GetPilotName handles the value all the same.
    return best;
}

} // namespace

// Looks up a name by its flat index, the same number that selects its counter in gSurnameUse. The
// pointer returned refers to a string literal: it stays valid for the whole run, and the caller
// must neither change nor free it.
const char* GetSurname(int32_t index) {
    // Both ends are checked because a negative index would otherwise give a negative row or slot.
    // With 18 pools of 100 names the valid range is 0 to 1799; anything else yields null, which
    // callers have to test before using the result as text.
    if (index < 0 || index >= kSurnamePools * kSurnamesPerPool) return nullptr;
    // The quotient is the row and the remainder the slot: 403 gives row 4, slot 3, "Eckert", and
    // the last index, 1799, gives row 17, slot 99, "Schilling".
    return kPools[index / kSurnamesPerPool][index % kSurnamesPerPool];
}

// Writes a fresh name of the form "B.Schmidt" into the pilot's record; despite the Get in its name
// it returns nothing. The group settles the nationality, PickPool the pool, and a run of random
// draws weighted against worn names the surname. Calling it again for the same pilot replaces the
// name and counts the new surname, while the count of the old one is not taken back.
void GetPilotName(int32_t group, int32_t pilot) {
    // Leaves before anything is drawn or written, so a call with a bad pilot index, or before the
    // pilot table exists, changes neither the random sequence nor the use counts.
    if (!IsPilotIndex(pilot) || gPilot == nullptr) return;
    // SettleGroupNationality is called only with a valid group index. For any other group the
    // pilot is named as nationality 0, so a pilot without a group still gets a full name.
    const int32_t n = IsGroupIndex(group) ? SettleGroupNationality(group) : 0;
    // Drawn once, outside the loop: rejected names are replaced from the same pool, so heavy use
    // of one pool does not push pilots over to another and shift the shares set in PickPool.
    const int32_t pool = PickPool(n);
    // Doubles as the loop's stop flag: the loop runs while it is negative and ends as soon as a
    // slot is accepted.
    int32_t chosen = -1;
    // k counts the draws, rejected ones included, and also sets how much wear is tolerated. The
    // limit 2 * k grows from 2 on the first draw to 2000 on the last, so little-used names are
    // favoured at first and worn ones become acceptable the longer the search lasts.
    for (int32_t k = 1; k <= kMaxNameDraws && chosen < 0; ++k) {
        // The literal 100 has to match kSurnamesPerPool. A smaller bound would leave the end of
        // each pool unused by the draws, and a larger one would run over into the next pool. For
        // pool 5 and a draw of 37 the index is 537.
        const int32_t i = pool * kSurnamesPerPool + Random(100);
        // A name above the limit is not barred, only unlikely: with draws of 0 to 9, just 0 and 1
        // let it through, one time in five. A name used 5 times faces this test on draws 1 and 2
        // (limits 2 and 4) and passes freely from draw 3 on, where 5 > 6 is false. The second
        // Random call is made only for names over the limit, so the number of values taken varies
        // with the counts.
        if (gSurnameUse[i] > 2 * k && Random(10) > 1) continue;
        // An unusable slot, null included, leaves chosen negative, so the loop simply draws again
        // with the next k.
        if (IsNamedEntry(GetSurname(i))) chosen = i;
    }
    // Reached without a choice only if all kMaxNameDraws draws were rejected, which takes a pool
    // whose names are nearly all used far beyond the limits above. The scan then settles it
    // without further chance.
    if (chosen < 0) chosen = LeastUsedInPool(pool);

    // Held by reference so that the writes below go into the table itself and not into a copy.
    Pilot& p = gPilot[pilot];
    // Clears the whole array, not just its first byte, so that no letters of a longer earlier name
    // remain behind the new one and the text is terminated even when only the initial gets
    // written.
    std::memset(p.name, 0, sizeof p.name);
    // The initial comes from the pilot's index and not from a draw, so it is the same each time
    // this pilot is named. The remainder runs from 0 to 22, which gives A to W; X, Y and Z do not
    // occur. Pilot 0 gets A, pilot 22 gets W and pilot 23 starts again at A.
    char initial = static_cast<char>('A' + pilot % 23);
    // Remainder 16 would give Q and is moved on to R, which remainder 17 gives as well. R
    // therefore turns up twice as often as any other initial: pilots 16 and 17 both have it.
    if (initial == 'Q') initial = 'R';
    // The initial and the point fill the first two characters, which is why the surname is copied
    // to offset 2 below. No space goes between them.
    p.name[0] = initial;
    p.name[1] = '.';
    // With no surname the record keeps just the initial and the point, such as "A.", and no
    // counter is touched. Going on would index gSurnameUse with -1 and hand strncpy a null
    // pointer.
    if (chosen < 0) return;
    // Not null here: chosen comes either from a draw that passed IsNamedEntry or from
    // LeastUsedInPool, which returns only usable slots.
    const char* surname = GetSurname(chosen);
    // strncpy writes exactly 18 bytes, filling up with zeros after a shorter name, so the array
    // needs room for at least 2 + 18 = 20 characters. A surname of 18 letters or more would get no
    // terminator from this copy. "VanWijngaarden", with 14 letters, still leaves four zero bytes;
    // keep that margin in mind when adding names.
    std::strncpy(p.name + 2, surname, 18);
    // Counts the slot once per name given, which is what makes it less likely in later calls. The
    // count stops at 65535: in a 16-bit counter one more step would wrap to 0, and the most worn
    // name would suddenly look unused to both the draw limit and LeastUsedInPool.
    if (gSurnameUse[chosen] < 0xFFFF) ++gSurnameUse[chosen];
}
